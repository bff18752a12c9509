// quorvel-check -f diff and --fix: the diff is one that git apply and patch take and that makes what --fix
// writes; --fix keeps the old text and the permissions, checks the file again, and a file it cannot write
// costs nothing else.

#include "run_capture.h"

#include "cli/quorvel_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel::cli {
namespace {

namespace fs = std::filesystem;

using testing::Check;
using testing::CheckResult;

class FixOption : public testing::FolderTest {};

// Four mends are needed here, which is why the run below reports "4 fixes written": the UTF-8 byte
// order mark is dropped, the unquoted command is quoted, the last line's quote is closed and the
// open submenu gets its closing brace, giving exactly kFixed.
const std::string kBroken = "\xEF\xBB\xBF\"1\" \"Hi\" say hello\n\"2\" \"Sub\"\n{\n\t\"1\" \"x\" \"y\n";
const std::string kFixed = "\"1\" \"Hi\" \"say hello\"\n\"2\" \"Sub\"\n{\n\t\"1\" \"x\" \"y\"\n}\n";

// Files whose findings carry no mend give an empty diff. Text read from "-" is labelled in the a/
// and b/ headers by --name, and an unreadable file still sets its own exit status.
TEST_F(FixOption, DiffIsEmptyWhenNothingIsToBeFixed) {
    const std::string clean = Write("clean.txt", "\"1\" \"a\" \"b\"\n");
    const std::string mouseOnly = Write("mouse.txt", "\"x\" \"a\" \"b\"\n"); // a note without a mend
    EXPECT_EQ(Check({"-f", "diff", clean, mouseOnly}).out, "");
    EXPECT_EQ(Check({"-f", "diff", clean}).status, kExitClean);
    const CheckResult broken = Check({"-f", "diff", "--name", "commandmenu.txt", "-"}, kBroken);
    EXPECT_EQ(broken.status, kExitFindings);
    EXPECT_TRUE(broken.out.starts_with("--- a/commandmenu.txt\n+++ b/commandmenu.txt\n@@ -1,")) << broken.out;
    const CheckResult missing = Check({"-f", "diff", Missing()});
    EXPECT_EQ(missing.status, kExitUnreadable);
    EXPECT_NE(missing.err.find("missing.txt: cannot read: No such file"), std::string::npos) << missing.err;
}

TEST_F(FixOption, WritesTheFixesKeepsTheOldTextAndChecksAgain) {
    const std::string file = Write("commandmenu.txt", kBroken);
#ifndef _WIN32
    // Unusual owner and group bits are set first, so the check after the fix can tell whether
    // --fix carried them over to the rewritten file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    const CheckResult run = Check({"--fix", file});
    EXPECT_EQ(run.status, kExitClean) << run.err;
    EXPECT_EQ(test::ReadFile(file), kFixed);
    EXPECT_EQ(test::ReadFile(file + ".bak"), kBroken);
    // The check of the rewritten file runs again after the fix, so a fully mended menu reports no
    // errors and the exit status is clean.
    EXPECT_EQ(run.out, "Checking commandmenu.txt . . .\r\n\r\n\r\nNo errors found.");
    EXPECT_EQ(run.err, "quorvel-check: " + file + ": 4 fixes written; the old text is in " + file + ".bak\n");
#ifndef _WIN32
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif

    // What no fix mends stays, and the check says so; a file with nothing to fix is not written.
    const std::string rest = Write("rest.txt", "\"1\" Hi say hi\n");
    // The empty stderr shows no write was reported for this file. With --no-backup no .bak would
    // be made even if it were written, so the last check only confirms nothing slipped through.
    const CheckResult again = Check({"--fix", "--no-backup", "-f", "gcc", rest});
    EXPECT_EQ(again.status, kExitFindings);
    EXPECT_NE(again.out.find("[QV102]"), std::string::npos) << again.out;
    EXPECT_EQ(again.err, "");
    EXPECT_FALSE(fs::exists(rest + ".bak"));
}

TEST_F(FixOption, AFileThatCannotBeWrittenIsNamedAndTheOthersAreFixed) {
    const std::string blocked = Write("blocked.txt", kBroken);
    fs::create_directory(blocked + ".bak"); // the copy of the old text cannot be made
    const std::string other = Write("other.txt", kBroken);
    // One failing file makes the whole run exit as unreadable, while the next file on the command
    // line is still fixed.
    const CheckResult run = Check({"--fix", "-f", "quiet", blocked, other});
    EXPECT_EQ(run.status, kExitUnreadable);
    EXPECT_NE(run.err.find("quorvel-check: " + blocked + ": not written: cannot keep the old text in"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(test::ReadFile(blocked), kBroken);
    EXPECT_EQ(test::ReadFile(other), kFixed);
}

// Only the findings shown are fixed: what --severity, --exclude or the file's own comments leave out keeps
// its text, in the diff as in what --fix writes.
struct ShownCase {
    const char* name;
    std::string menu;
    std::vector<std::string> options;
    // Equal to `menu` means the case expects an empty diff as well as an untouched file.
    std::string fixed; // what is written; the menu itself when nothing is to be fixed
};

class FixesOfShownFindings : public testing::FolderTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(FixesOfShownFindings, AreTheOnlyOnesMade) {
    const ShownCase& c = GetParam();
    const std::string file = Write("commandmenu.txt", c.menu);
    std::vector<std::string> diff = {"-f", "diff"};
    diff.insert(diff.end(), c.options.begin(), c.options.end());
    diff.push_back(file);
    // The diff must be empty exactly when nothing is to be written; the second Check call only
    // supplies the failure message.
    EXPECT_EQ(Check(diff).out.empty(), c.fixed == c.menu) << Check(diff).out;

    // gcc, like diff, lists notes unless told otherwise.
    std::vector<std::string> fix = {"--fix", "--no-backup", "-f", "gcc"};
    fix.insert(fix.end(), c.options.begin(), c.options.end());
    fix.push_back(file);
    // Its result is ignored: only the file's text afterwards is compared.
    Check(fix);
    EXPECT_EQ(test::ReadFile(file), c.fixed);
}

// The byte order mark is its only mend, so excluding QV409 keeps the three leading bytes and
// showing it strips them, as substr(3) does.
const std::string kByteOrderMark = "\xEF\xBB\xBF\"1\" \"Quit\" \"disconnect\"\n";
// With QV202 excluded, the closing brace comes from a note. --severity=error then hides that note,
// and with it its mend, so the menu stays as it was.
const std::string kUnclosedMenu = "\"1\" \"A\"\n{\n";

INSTANTIATE_TEST_SUITE_P(
    Filters, FixesOfShownFindings,
    ::testing::Values(ShownCase{"ByteOrderMarkShown", kByteOrderMark, {}, kByteOrderMark.substr(3)},
                      ShownCase{"ByteOrderMarkExcluded", kByteOrderMark, {"--exclude=QV409"}, kByteOrderMark},
                      ShownCase{"SilencedByItsComment",
                                "// quorvel: disable=QV101\n\"1\" \"Hi\" \"say hi\n",
                                {},
                                "// quorvel: disable=QV101\n\"1\" \"Hi\" \"say hi\n"},
                      ShownCase{"NoteShown", kUnclosedMenu, {"--exclude=QV202"}, kUnclosedMenu + "}\n"},
                      ShownCase{"NoteBelowTheSeverity",
                                kUnclosedMenu,
                                {"--exclude=QV202", "--severity=error"},
                                kUnclosedMenu}),
    [](const ::testing::TestParamInfo<ShownCase>& param) { return param.param.name; });

#ifndef _WIN32
// Runs a program in `folder` without a shell; its exit status.
int RunIn(const fs::path& folder, const std::vector<std::string>& arguments) {
    const pid_t child = ::fork();
    // The child fills argv with pointers into its own copy of `arguments`, which stays alive until
    // execvp replaces the process.
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        // The tools take the patch's file names relative to the working folder, so the child moves
        // there before starting them.
        if (::chdir(folder.c_str()) == 0) {
            ::execvp(argv[0], argv.data());
        }
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which never equals 0 or 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct DiffCase {
    const char* name;
    std::string menu;
};

class DiffApplies : public testing::FolderTest, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(DiffApplies, WithGitApplyAndPatchToWhatFixWrites) {
    const std::string menu = GetParam().menu;
    // The menu fixed in place by --fix is the reference the applied diff must reproduce.
    const std::string fixedByOption = test::ToUtf8(m_temp.write("fixed/commandmenu.txt", menu));
    ASSERT_EQ(Check({"--fix", "--no-backup", "-f", "quiet", fixedByOption}).err.find("not written"),
              std::string::npos);
    const std::string expected = test::ReadFile(fixedByOption);
    // A menu with nothing to fix would give an empty diff, which applies trivially and proves
    // nothing.
    ASSERT_NE(expected, menu);

    // The name contains a space, so the headers must name a file that both tools resolve. Every
    // target below is created under that name.
    const CheckResult diff = Check({"-f", "diff", "--name", "commands menu.txt", Write("menu.txt", menu)});
    const std::string patch = Write("fixes.diff", diff.out);
    for (const std::vector<std::string>& tool :
         {std::vector<std::string>{"git", "apply", patch}, {"patch", "-s", "-p1", "-i", patch}}) {
        SCOPED_TRACE(tool[0]);
        // Each tool gets its own folder and fresh copy, so one tool's edits never meet the
        // other's.
        const fs::path tree = m_folder / ("with " + tool[0]);
        const fs::path target = m_temp.write("with " + tool[0] + "/commands menu.txt", menu);
        // patch gets -p1 to drop the a/ and b/ prefixes of the headers.
        const int status = RunIn(tree, tool);
        if (status == 127) {
            GTEST_SKIP() << tool[0] << " is not installed";
        }
        EXPECT_EQ(status, 0) << diff.out;
        EXPECT_EQ(test::ReadFile(target), expected) << diff.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Menus, DiffApplies,
    ::testing::Values(
        DiffCase{"EveryMend", kBroken},
        DiffCase{"CrLfAndNoLastLineBreak", "\"1\" \"Sub\"\r\n{\r\n\t\"1\" \"x\" \"y\r\n\t\"2\" \"x\" \"y\""},
        DiffCase{"MendsFarApart", "\"1\" \"a\" \"b\n" + std::string(20, '\n') + "\"2\" \"Hi\" say hi\n"},
        DiffCase{"OnlyTheByteOrderMark", "\xEF\xBB\xBF"}),
    [](const ::testing::TestParamInfo<DiffCase>& param) { return param.param.name; });
#endif

} // namespace
} // namespace quorvel::cli

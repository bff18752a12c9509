// Writing fixed text over a menu file: all or nothing, with the file's permissions, a copy of the old text,
// and never over a file that changed since it was read.

#include "quorvel/fixes/file_rewrite.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace quorvel::engine::fixes {
namespace {

namespace fs = std::filesystem;

// A fixture that gives each test its own temporary folder, so a test can check that a rewrite left
// no stray files behind.
class FileRewrite : public ::testing::Test {
protected:
    // Lists only the top-level entries of the fixture folder, without entering subfolders. The
    // names are sorted so that comparisons do not depend on the order the directory is iterated
    // in.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.path())) {
            names.push_back(test::ToUtf8(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder m_folder{"quorvel-rewrite"};
};

// The menu sits in a subfolder with a non-ASCII name, so its path must survive the round trip
// through ToUtf8. Its permissions are set to something other than the usual default, so that
// keeping them is really tested.
TEST_F(FileRewrite, ReplacesTheTextKeepingTheOldAsBackupAndThePermissions) {
    const fs::path file = m_folder.write("Menüs/commandmenu.txt", "old\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const RewriteResult result = RewriteFile(test::ToUtf8(file), "old\n", "new\n");
    ASSERT_EQ(result.status, RewriteStatus::Written) << result.step;
    EXPECT_EQ(test::ReadFile(file), "new\n");
    // The backup is the menu's path with ".bak" appended, and it holds the text as it was before
    // the write.
    EXPECT_EQ(test::ReadFile(test::ToPath(test::ToUtf8(file) + ".bak")), "old\n");
    EXPECT_EQ(result.backup, test::ToUtf8(file) + ".bak");
#ifndef _WIN32
    // POSIX permission bits do not carry over to Windows, so they are compared only on other
    // systems.
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    // Nothing else is left in the folder: no temporary file.
    std::vector<std::string> names;
    // This lists the Menüs subfolder, not the fixture root that Names() reads, which is why that
    // helper is not used here.
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        names.push_back(test::ToUtf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"commandmenu.txt", "commandmenu.txt.bak"}));

    // The expected old text now matches the file, which holds "new\n" after the first rewrite, so
    // this second write goes through.
    ASSERT_EQ(RewriteFile(test::ToUtf8(file), "new\n", "newer\n", Backup::None).status,
              RewriteStatus::Written);
    EXPECT_EQ(test::ReadFile(test::ToPath(test::ToUtf8(file) + ".bak")), "old\n"); // untouched without a backup
}

// The file's contents differ from the text the caller says it read, so RewriteFile must refuse
// rather than overwrite an editor's save.
TEST_F(FileRewrite, LeavesAFileThatChangedSinceItWasRead) {
    const fs::path file = m_folder.write("commandmenu.txt", "saved by an editor\n");
    const RewriteResult result = RewriteFile(test::ToUtf8(file), "as read\n", "fixed\n");
    EXPECT_EQ(result.status, RewriteStatus::ChangedSinceRead);
    EXPECT_EQ(test::ReadFile(file), "saved by an editor\n");
    // A refused write leaves neither a backup nor a temporary file.
    EXPECT_EQ(Names(), std::vector<std::string>{"commandmenu.txt"});
}

// A directory already standing at the backup path makes the backup step fail. The result must then
// name that path in its step and carry a nonzero error code.
TEST_F(FileRewrite, AFailedBackupLeavesTheFileAsItWas) {
    const fs::path file = m_folder.write("commandmenu.txt", "old\n");
    fs::create_directory(m_folder.path() / "commandmenu.txt.bak");
    const RewriteResult result = RewriteFile(test::ToUtf8(file), "old\n", "new\n");
    EXPECT_EQ(result.status, RewriteStatus::Failed);
    EXPECT_NE(result.step.find("commandmenu.txt.bak"), std::string::npos) << result.step;
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(test::ReadFile(file), "old\n");
    // The directory at the .bak path is still there, and nothing else was added beside it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"commandmenu.txt", "commandmenu.txt.bak"}));
}

#ifndef _WIN32
// With only read and execute on the folder, the menu can be read but no file can be created beside
// it. The write therefore fails with EACCES while the menu stays intact.
TEST_F(FileRewrite, AFolderThatCannotBeWrittenLeavesTheFileAsItWas) {
    // The superuser ignores directory permission bits, so the write would succeed and the test
    // would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into any folder";
    }
    const fs::path file = m_folder.write("locked/commandmenu.txt", "old\n");
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    const RewriteResult result = RewriteFile(test::ToUtf8(file), "old\n", "new\n", Backup::None);
    // Write access is restored right after the call, before any check, so the locked folder does
    // not outlast the test.
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(result.status, RewriteStatus::Failed);
    EXPECT_EQ(result.error, EACCES);
    EXPECT_EQ(test::ReadFile(file), "old\n");
}

// Rewriting through a symlink must change the target's text and leave the link itself in place
// rather than turn it into a regular file.
TEST_F(FileRewrite, ALinkStaysALinkToTheFixedFile) {
    const fs::path target = m_folder.write("pack/commandmenu.txt", "old\n");
    const fs::path link = m_folder.path() / "menu.txt";
    fs::create_symlink(target, link);
    ASSERT_EQ(RewriteFile(test::ToUtf8(link), "old\n", "new\n", Backup::None).status, RewriteStatus::Written);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::ReadFile(target), "new\n");
}
#endif

} // namespace
} // namespace quorvel::engine::fixes

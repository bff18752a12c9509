// The Menu Preview's decisions, as every face draws them: the labels as the game cuts them, the columns
// opening beside their button, the marks of buttons that show only sometimes, the findings selecting their
// button, and the texts read as the report box reads them.
#include "app/core/menu_preview_model.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel::app::core {
namespace {

MenuPreviewModel ModelOf(const std::string& bytes, const ReportEncoding& encoding = {}) {
    GameView view;
    view.reading = engine::game::ReadAsGame(
        bytes, [&](const engine::game::GameFinding& finding) { view.findings.push_back(finding); });
    view.head = bytes;
    MenuPreviewModel model;
    model.SetView("commandmenu.txt", std::move(view), encoding);
    return model;
}

const PreviewButton& Row(const MenuPreviewModel& model, std::size_t column, std::size_t row) {
    static std::vector<PreviewColumn> columns;
    columns = model.Columns();
    return columns.at(column).buttons.at(row);
}

// The label is the game's: two spaces, the key, two spaces and the text, cut after 26 bytes of text and
// nowhere before.
TEST(MenuPreviewModelTest, LabelsAsTheGameDrawsThem) {
    struct Case {
        std::string entry;
        std::u16string label;
    };
    const Case cases[] = {
        {"\"1\" \"Chat\" \"say hi\"", u"  1  Chat"},
        {"\"*\" \"Quit\" \"quit\"", u"  *  Quit"},
        {"\"1\" \"" + std::string(26, 'a') + "\" \"say a\"", u"  1  " + std::u16string(26, u'a')},
        {"\"1\" \"" + std::string(26, 'a') + "bcd\" \"say a\"", u"  1  " + std::u16string(26, u'a')},
        {"\"1\" \"caf\xC3\xA9\" \"say a\"", u"  1  caf\u00E9"},
    };
    for (const Case& c : cases) {
        const MenuPreviewModel model = ModelOf(c.entry + "\n");
        EXPECT_EQ(Row(model, 0, 0).label, c.label) << c.entry;
    }
}

// A submenu opens beside the button that opens it, at that button's row; a deeper one beside its own.
TEST(MenuPreviewModelTest, SubmenusOpenBesideTheirButton) {
    MenuPreviewModel model = ModelOf("\"1\" \"A\" \"say a\"\n\"2\" \"B\" \"say b\"\n"
                                     "\"3\" \"Sub\"\n{\n \"1\" \"X\" \"say x\"\n \"2\" \"Deeper\"\n {\n"
                                     "  \"1\" \"Y\" \"say y\"\n }\n}\n");
    ASSERT_EQ(model.Columns().size(), 1u);
    EXPECT_TRUE(model.PointAt(2)); // Sub
    std::vector<PreviewColumn> columns = model.Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[1].firstRow, 2);
    EXPECT_TRUE(columns[0].buttons[2].lit);
    EXPECT_TRUE(columns[0].buttons[2].opensSubmenu);
    EXPECT_EQ(columns[0].buttons[2].Caption(), u"  3  Sub  \u25B8");
    EXPECT_TRUE(model.PointAt(4)); // Deeper
    columns = model.Columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[2].firstRow, 3);
    // Pointing at a top-level button closes the submenus; its command shows.
    EXPECT_TRUE(model.PointAt(0));
    EXPECT_EQ(model.Columns().size(), 1u);
    EXPECT_EQ(model.CommandText(), u"Command: say a  (line 1)");
    EXPECT_FALSE(model.PointAt(1));
}

// Buttons shown to one team or on one map carry a mark saying so.
TEST(MenuPreviewModelTest, TeamAndMapButtonsSayWhenTheyShow) {
    MenuPreviewModel model =
        ModelOf("TEAM1 \"1\" \"Terror\" \"say t\"\nMAP de_dust \"2\" \"Dust\" \"say d\"\n"
                "\"3\" \"Always\" \"say a\"\n");
    EXPECT_EQ(Row(model, 0, 0).shownWhen, u"team 1 only");
    EXPECT_EQ(Row(model, 0, 0).Caption(), u"  1  Terror   (team 1 only)");
    EXPECT_EQ(Row(model, 0, 1).shownWhen, u"de_dust only");
    EXPECT_EQ(Row(model, 0, 2).shownWhen, u"");
    model.PointAt(1);
    EXPECT_EQ(model.CommandText(), u"Command: say d  (shown on de_dust only)  (line 2)");
}

// A finding opens the menus on the way to its button, selects it, asks once to scroll it into view and
// shows the finding's line of the file.
TEST(MenuPreviewModelTest, FindingSelectsItsButton) {
    MenuPreviewModel model = ModelOf("\"1\" \"Chat\"\n{\n\t\"*\" \"Hello\" \"say hello\"\n}\n");
    ASSERT_EQ(model.FindingCount(), 1u);
    EXPECT_EQ(model.FindingText(0).substr(0, 19), u"Line 3: note QV412:");
    model.ClickFinding(0);
    EXPECT_EQ(model.Selected(), 1);
    const std::vector<PreviewColumn> columns = model.Columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_TRUE(columns[0].buttons[0].lit); // its submenu is open
    EXPECT_TRUE(columns[1].buttons[0].lit); // selected
    EXPECT_EQ(model.TakeScrollTarget(), 1);
    EXPECT_EQ(model.TakeScrollTarget(), -1);
    EXPECT_EQ(model.LineText(), u"Line 3: \t\"*\" \"Hello\" \"say hello\"");
    // A row past the list changes nothing.
    model.ClickFinding(5);
    EXPECT_EQ(model.Selected(), 1);
}

// Beyond the kept beginning of a large file a finding's line is named without its text.
TEST(MenuPreviewModelTest, LineBeyondTheKeptBeginning) {
    GameView view;
    view.reading =
        engine::game::ReadAsGame("\"1\" \"a\" \"b\"\n\"*\" \"b\" \"c\"\n",
                                 [&](const engine::game::GameFinding& f) { view.findings.push_back(f); });
    view.head = "\"1\" \"a\" \"b\"\n";
    view.headIsWhole = false;
    MenuPreviewModel model;
    model.SetView("big.txt", std::move(view), {});
    ASSERT_EQ(model.FindingCount(), 1u);
    model.ClickFinding(0);
    EXPECT_EQ(model.LineText(), u"Line 2");
}

// Texts are read as the report box reads them, and read anew when that reading changes; a hidden
// character shows as the same mark.
TEST(MenuPreviewModelTest, TextsFollowTheReportsReading) {
    MenuPreviewModel model = ModelOf("\"1\" \"\xCF\xF0\xE8\xE2\xE5\xF2\" \"say \xEF\"\n",
                                     ReportEncoding{true, TextEncoding::Windows1251});
    EXPECT_EQ(Row(model, 0, 0).label, u"  1  \u041F\u0440\u0438\u0432\u0435\u0442");
    model.SetEncoding(ReportEncoding{true, TextEncoding::Windows1252});
    EXPECT_EQ(Row(model, 0, 0).label, u"  1  \u00CF\u00F0\u00E8\u00E2\u00E5\u00F2");
    MenuPreviewModel marked = ModelOf("\"1\" \"a\xE2\x80\xAE"
                                      "b\" \"say a\"\n");
    EXPECT_EQ(Row(marked, 0, 0).label, u"  1  a<U+202E>b");
}

// Nothing the preview shows can hide a byte or turn the text around it: the file's name, a finding and the
// line it names show a direction control, a control character and a byte order mark as the report box does.
TEST(MenuPreviewModelTest, HiddenCharactersShowAsTheReportBoxShowsThem) {
    MenuPreviewModel model = ModelOf("\xEF\xBB\xBF\"1\" \"a\x1B[2Jb\" \"say a\"\n");
    ASSERT_GT(model.FindingCount(), 0u);
    const std::u16string finding = model.FindingText(0);
    EXPECT_NE(finding.find(u"<U+FEFF>"), std::u16string::npos) << std::string(finding.begin(), finding.end());
    model.ClickFinding(0);
    EXPECT_EQ(model.LineText(), u"Line 1: <U+FEFF>\"1\" \"a<U+001B>[2Jb\" \"say a\"");
    EXPECT_EQ(Row(model, 0, 0).label.find(u'\x1B'), std::u16string::npos);

    MenuPreviewModel named;
    named.SetView("abc\xE2\x80\xAE"
                  "exe.txt",
                  GameView{}, {});
    EXPECT_EQ(named.Summary().substr(0, 20), u"abc<U+202E>exe.txt a");
}

// Without a reading the preview says why, shows no menu and, after a cancelled check, offers to check again;
// a reading ends the notice.
TEST(MenuPreviewModelTest, NoticeInsteadOfAReading) {
    MenuPreviewModel model = ModelOf("\"1\" \"a\" \"b\"\n");
    model.SetNotice("big\xE2\x80\xAE.txt", PreviewNotice::Cancelled);
    EXPECT_TRUE(model.OffersCheck());
    EXPECT_TRUE(model.Columns().empty());
    EXPECT_EQ(model.FindingCount(), 0u);
    EXPECT_TRUE(model.Summary().starts_with(u"The last check of big<U+202E>.txt was cancelled"));
    EXPECT_NE(model.Summary().find(kPreviewCheckAgain), std::u16string::npos);
    model.SetNotice("big.txt", PreviewNotice::Checking);
    EXPECT_FALSE(model.OffersCheck());
    EXPECT_TRUE(model.Summary().starts_with(u"Checking big.txt . . ."));
    model = ModelOf("\"1\" \"a\" \"b\"\n");
    EXPECT_FALSE(model.OffersCheck());
    EXPECT_EQ(model.Columns().size(), 1u);
}

// The summary counts in the right grammatical number and never calls a menu "as the game shows it" that the
// game does not show.
TEST(MenuPreviewModelTest, Summary) {
    const std::pair<std::string, std::u16string> cases[] = {
        {"\"1\" \"a\" \"b\"\n",
         u"commandmenu.txt as the game shows it: 1 button in 1 menu, 0 findings (no errors)."},
        {"\"1\" \"a\" \"b\"\n\"1\" \"c\" \"d\"\n}\n\"2\" \"e\" \"f\"\n",
         u"commandmenu.txt: the game shows no command menu. The game stops reading at line 3 and switches "
         u"the "
         u"command menu off. Read up to there: 2 buttons in 1 menu, 2 findings (1 error)."},
        {"\"1\" \"a\" \"b\"\n}\n}\n", u"commandmenu.txt: the game shows no command menu. The game crashes "
                                      u"while reading line 3. Read up to "
                                      u"there: 1 button in 1 menu, 1 finding (1 error)."},
        {std::string("\"1\" \"a\" \"b\"\n\0\n\"2\" \"c\" \"d\"\n", 26),
         u"commandmenu.txt as the game shows it, up to where it stops: 1 button in 1 menu, 1 finding (1 "
         u"error). The game stops reading at the NUL byte on line 2."},
    };
    for (const auto& [menu, summary] : cases) {
        EXPECT_EQ(ModelOf(menu).Summary(), summary);
    }
}

} // namespace
} // namespace quorvel::app::core

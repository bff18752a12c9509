// gcc and json findings point into the help page by section id; every kind needs its section there, and
// the section names the code that scripts see.
#include "quorvel/findings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace quorvel::engine {
namespace {

TEST(HelpPage, HasASectionNamingEachFindingCode) {
    std::ifstream in(QUORVEL_HELP_PAGE, std::ios::binary);
    ASSERT_TRUE(in) << QUORVEL_HELP_PAGE;
    std::ostringstream page;
    page << in.rdbuf();
    const std::string html = page.str();

    for (FindingKind kind :
         {FindingKind::QuoteCount, FindingKind::TextOutside, FindingKind::TextBefore,
          FindingKind::MissingLeftBrace, FindingKind::MissingRightBrace, FindingKind::FileNotFound}) {
        const std::string anchor = "id=\"" + std::string(FindingHelpId(kind)) + "\"";
        const std::size_t section = html.find(anchor);
        ASSERT_NE(section, std::string::npos) << anchor;
        const std::size_t next = html.find("<h3", section + 1);
        const std::string body =
            html.substr(section, next == std::string::npos ? std::string::npos : next - section);
        EXPECT_NE(body.find(std::string(FindingCode(kind))), std::string::npos) << anchor;
        EXPECT_NE(body.find("class=\"broken\""), std::string::npos) << anchor;
        EXPECT_NE(body.find("class=\"mended\""), std::string::npos) << anchor;
    }
}

} // namespace
} // namespace quorvel::engine

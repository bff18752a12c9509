// The link label's decisions, without a widget: its fit to the caption, its hover and visited states and
// colours, and what a click opens, in which order.
#include "app/core/link_address.h"
#include "controls/core/link_label_core.h"
#include "platform/fake/recording_desktop.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::app::core {
namespace {

using platform::RecordingDesktop;
using Calls = std::vector<RecordingDesktop::Call>;

// A control as a face would hold it: a caption measured at 7 pixels a character and 13 high, no border.
class RecordingLinkFace final : public LinkLabelFace {
public:
    std::string caption;
    LinkRect window{20, 30, 320, 70};
    unsigned style = kSsCenter;
    std::optional<std::string> toolTip;
    bool underlined = false;
    std::vector<int> invalidations;   // the extension below of each
    std::map<LinkTimer, int> running; // timer -> period
    int hoverTimerStarts = 0;

    std::string Caption() const override { return caption; }
    void SetCaption(const std::string& text) override { caption = text; }
    LinkFitInput MeasureForFit() const override {
        return {window, window.Width(), window.Height(), 7 * static_cast<int>(caption.size()), 13, style};
    }
    void MoveTo(const LinkRect& rect) override { window = rect; }
    void SetUnderlined(bool on) override { underlined = on; }
    void SetToolTip(const std::string& text) override { toolTip = text; }
    void InvalidateWithErase(int extendBelow) override { invalidations.push_back(extendBelow); }
    void StartTimer(LinkTimer timer, int periodMs) override {
        running[timer] = periodMs;
        hoverTimerStarts += timer == LinkTimer::Hover;
    }
    void StopTimer(LinkTimer timer) override { running.erase(timer); }
};

struct FitCase {
    const char* name;
    LinkRect window;
    int border;
    int textHeight;
    unsigned style;
    LinkRect fitted;
};

// The caption is 100 pixels wide. A second fit of an unchanged caption changes nothing.
TEST(LinkLabelFit, AlignmentDecidesWhichEdgesStay) {
    const FitCase cases[] = {
        {"centre, 11 wider: W+1", {10, 5, 121, 25}, 0, 20, kSsCenter, {15, 5, 116, 25}},
        {"centre, 11 narrower: W-1", {10, 5, 99, 25}, 0, 20, kSsCenter, {5, 5, 104, 25}},
        {"centre, even difference: W", {10, 5, 130, 25}, 0, 20, kSsCenter, {20, 5, 120, 25}},
        {"right: right edge stays", {10, 5, 130, 25}, 0, 20, kSsRight, {30, 5, 130, 25}},
        {"left: left edge stays", {10, 5, 130, 25}, 0, 20, 0u, {10, 5, 110, 25}},
        {"style 3 is centred", {10, 5, 121, 25}, 0, 20, kSsCenter | kSsRight, {15, 5, 116, 25}},
        {"centre image, 20 high, H=13: height 14", {10, 5, 110, 25}, 0, 13, kSsCenterImage, {10, 8, 110, 22}},
        {"no centre image: height H, top stays", {10, 5, 110, 25}, 0, 13, 0u, {10, 5, 110, 18}},
        {"border is kept", {10, 5, 130, 45}, 2, 13, 0u, {10, 5, 114, 22}},
    };
    for (const FitCase& c : cases) {
        const LinkRect once = FitRectToText(c.window, c.window.Width() - 2 * c.border,
                                            c.window.Height() - 2 * c.border, 100, c.textHeight, c.style);
        EXPECT_EQ(once, c.fitted) << c.name;
        const LinkRect twice = FitRectToText(once, once.Width() - 2 * c.border, once.Height() - 2 * c.border,
                                             100, c.textHeight, c.style);
        EXPECT_EQ(twice, once) << c.name;
    }
}

TEST(LinkLabelFit, PointerOnTheRightOrBottomEdgeIsOutside) {
    const LinkRect client{0, 0, 30, 10};
    EXPECT_TRUE(client.Contains(0, 0));
    EXPECT_TRUE(client.Contains(29, 9));
    EXPECT_FALSE(client.Contains(30, 5));
    EXPECT_FALSE(client.Contains(5, 10));
    EXPECT_FALSE(client.Contains(-1, 5));
}

TEST(LinkLabelColours, AsColorRefs) {
    EXPECT_EQ(kLinkColour.ColorRef(), 0x00EE0000u);
    EXPECT_EQ(kVisitedColour.ColorRef(), 0x008B1A55u);
    EXPECT_EQ(kHoverColour.ColorRef(), 0x000000FFu);
}

// Without an address of its own the link opens the installed help page, as an address any browser reads:
// bytes a path may not hold percent-encoded, a Windows path with forward slashes after a third one.
TEST(LinkAddress, ConfiguredElseTheHelpPageAsAFileAddress) {
    EXPECT_EQ(LinkAddress("https://example.org/", "/usr/share/quorvel/readme.html"), "https://example.org/");
    EXPECT_EQ(LinkAddress("", "/usr/share/quorvel/readme.html"), "file:///usr/share/quorvel/readme.html");
    EXPECT_EQ(LinkAddress("", ""), "");
    EXPECT_EQ(FileUrl("/home/\xC3\xA9l\xE8ve/my pack#1/100%/readme.html"),
              "file:///home/%C3%A9l%E8ve/my%20pack%231/100%25/readme.html");
    EXPECT_EQ(FileUrl("C:\\Program Files\\Quorvel\\readme.html"),
              "file:///C:/Program%20Files/Quorvel/readme.html");
}

// The build gives both windows the caption; without it the link would be an empty, invisible label.
TEST(LinkAddress, TheBuildGivesTheCaption) {
    EXPECT_EQ(LinkCaption(), "Read the Quorvel help page: what every message means");
}

class LinkLabelCoreTest : public ::testing::Test {
protected:
    RecordingDesktop desktop;
    RecordingLinkFace face;
    LinkLabelCore label{face, desktop};
};

// Attaching with a caption and no address: the caption is the address until one is set, and the control
// fits the caption about its centre.
TEST_F(LinkLabelCoreTest, AttachingTakesTheCaptionAsAddress) {
    face.caption = "Quorvel help"; // 84 pixels in a 300 pixel control
    label.SetLinkURL("");
    label.Attach();
    EXPECT_EQ(label.LinkURL(), "Quorvel help");
    EXPECT_EQ(face.toolTip, "Quorvel help");
    EXPECT_EQ(face.window, (LinkRect{128, 30, 212, 43}));

    label.SetLinkURL("https://example.org/");
    EXPECT_EQ(face.toolTip, "https://example.org/");
    EXPECT_EQ(face.caption, "Quorvel help");
    EXPECT_EQ(face.window, (LinkRect{128, 30, 212, 43}));
}

// An address set before attaching is only stored; an empty caption then becomes the address.
TEST_F(LinkLabelCoreTest, EmptyCaptionShowsTheAddress) {
    label.SetLinkURL("https://e.org/");
    EXPECT_FALSE(face.toolTip);
    EXPECT_EQ(face.window, (LinkRect{20, 30, 320, 70}));
    label.Attach();
    EXPECT_EQ(face.caption, "https://e.org/");
    EXPECT_EQ(face.toolTip, "https://e.org/");
    EXPECT_EQ(face.window.Width(), 7 * 14);
}

TEST_F(LinkLabelCoreTest, HoverStartsOnceAndEndsWithThePointerOutside) {
    face.caption = "Quorvel help";
    label.Attach();
    EXPECT_EQ(label.TextColour(), kLinkColour);

    label.OnMouseMove();
    EXPECT_TRUE(label.IsHover());
    EXPECT_TRUE(face.underlined);
    EXPECT_EQ(label.TextColour(), kHoverColour);
    EXPECT_EQ(face.running.at(LinkTimer::Hover), 100);
    EXPECT_EQ(face.invalidations, std::vector<int>{0});
    // Moving on inside repaints nothing and starts no timer.
    label.OnMouseMove();
    label.OnHoverTimer(true);
    EXPECT_EQ(face.invalidations.size(), 1u);
    EXPECT_EQ(face.hoverTimerStarts, 1);

    label.OnHoverTimer(false);
    EXPECT_FALSE(label.IsHover());
    EXPECT_FALSE(face.underlined);
    EXPECT_FALSE(face.running.contains(LinkTimer::Hover));
    // The underline may reach below the control: the repaint does too.
    EXPECT_EQ(face.invalidations.back(), 10);
}

// A click ends the hover state but leaves the timer and the underline; the next move restarts the timer.
TEST_F(LinkLabelCoreTest, ClickLeavesTheHoverTimerRunning) {
    face.caption = "Quorvel help";
    label.Attach();
    label.OnMouseMove();
    label.OnLinkClicked();
    EXPECT_FALSE(label.IsHover());
    EXPECT_TRUE(label.IsHoverTimerRunning());
    EXPECT_TRUE(face.underlined);
    EXPECT_EQ(label.TextColour(), kVisitedColour);
    label.OnMouseMove();
    EXPECT_TRUE(label.IsHover());
    EXPECT_EQ(face.hoverTimerStarts, 2);
    label.OnHoverTimer(false);
    EXPECT_FALSE(label.IsHoverTimerRunning());
}

struct ClickCase {
    const char* name;
    std::string address;
    int desktopResult;
    std::optional<std::string> registered;
    int commandResult;
    bool opened;
    std::vector<std::string> calls; // operation and argument, joined by a colon
};

// The desktop first, then the command registered for web pages with its placeholder cut away; a result
// above 32 is success. Launchers tell their outcome at once, or only after a while (xdg-open's exit
// status), which the label follows on its launch timer.
TEST_F(LinkLabelCoreTest, ClickOutcomes) {
    const std::string url = "https://example.org/";
    const std::string viaDesktop = "openUrl:" + url;
    const ClickCase cases[] = {
        {"empty address: nothing launched, counts as opened", "", 42, std::nullopt, 42, true, {}},
        {"desktop opens it", url, 42, "b %1", 42, true, {viaDesktop}},
        {"desktop 33 is success", url, 33, std::nullopt, 42, true, {viaDesktop}},
        {"desktop 32 fails, nothing registered",
         url,
         32,
         std::nullopt,
         42,
         false,
         {viaDesktop, "registeredWebBrowserCommand:", "warningBeep:"}},
        {"quoted placeholder after a space: two spaces before the address",
         url,
         2,
         R"("C:\Web\b.exe" -nohome "%1")",
         42,
         true,
         {viaDesktop, "registeredWebBrowserCommand:", R"(startCommandLine:"C:\Web\b.exe" -nohome  )" + url}},
        {"unquoted placeholder: the arguments after it are dropped",
         url,
         2,
         "b.exe %1 -new",
         42,
         true,
         {viaDesktop, "registeredWebBrowserCommand:", "startCommandLine:b.exe  " + url}},
        {"no placeholder: one space and the address",
         url,
         2,
         "b.exe",
         42,
         true,
         {viaDesktop, "registeredWebBrowserCommand:", "startCommandLine:b.exe " + url}},
        {"registered command fails",
         url,
         2,
         "b.exe %1",
         2,
         false,
         {viaDesktop, "registeredWebBrowserCommand:", "startCommandLine:b.exe  " + url, "warningBeep:"}},
    };
    for (const ClickCase& c : cases) {
        for (const int undecidedLooks : {0, 3}) {
            RecordingDesktop clickDesktop;
            clickDesktop.openUrlResult = c.desktopResult;
            clickDesktop.registeredCommand = c.registered;
            clickDesktop.startCommandLineResult = c.commandResult;
            clickDesktop.undecidedLooks = undecidedLooks;
            RecordingLinkFace clickFace;
            clickFace.caption = "Quorvel help";
            LinkLabelCore clicked(clickFace, clickDesktop);
            clicked.Attach();
            clicked.SetLinkURL(c.address);
            clickFace.invalidations.clear();

            clicked.OnLinkClicked();
            const bool followed = undecidedLooks > 0 && !c.address.empty();
            EXPECT_EQ(clicked.IsLaunching(), followed) << c.name;
            EXPECT_EQ(clickFace.running.contains(LinkTimer::Launch), followed) << c.name;
            if (followed) {
                clicked.OnLinkClicked(); // starts nothing while the click before is followed
            }
            for (int tick = 0; tick < 20 && clicked.IsLaunching(); ++tick) {
                clicked.OnLaunchTimer();
            }
            EXPECT_FALSE(clicked.IsLaunching()) << c.name;
            EXPECT_FALSE(clickFace.running.contains(LinkTimer::Launch)) << c.name;
            EXPECT_EQ(clicked.IsFollowed(), c.opened) << c.name;
            // Success repaints in the visited colour; failure only beeps.
            EXPECT_EQ(clickFace.invalidations, c.opened ? std::vector<int>{0} : std::vector<int>{}) << c.name;
            std::vector<std::string> calls;
            for (const RecordingDesktop::Call& call : clickDesktop.calls) {
                calls.push_back(call.operation + ":" + call.argument);
            }
            EXPECT_EQ(calls, c.calls) << c.name << ", undecided looks: " << undecidedLooks;
        }
    }
}

TEST_F(LinkLabelCoreTest, FailedClickAfterSuccessClearsVisitedWithoutRepaint) {
    face.caption = "Quorvel help";
    label.Attach();
    label.SetLinkURL("https://example.org/");
    label.OnLinkClicked();
    EXPECT_TRUE(label.IsFollowed());
    const std::size_t repaints = face.invalidations.size();

    desktop.openUrlResult = 2;
    label.OnLinkClicked();
    EXPECT_FALSE(label.IsFollowed());
    EXPECT_EQ(label.TextColour(), kLinkColour);
    EXPECT_EQ(face.invalidations.size(), repaints);
    EXPECT_EQ(desktop.calls.back().operation, "warningBeep");
}

} // namespace
} // namespace quorvel::app::core

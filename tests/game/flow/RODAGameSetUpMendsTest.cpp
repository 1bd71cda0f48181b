// The controller's set-up on element scripts that lack what it looks up, through the whole
// start-up of the application on the fixture game root: each missing node or object is
// logged once, its field stays empty, the set-up completes and frames run; and a string table
// without entries warms no glyph and draws no loading frame.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/PointerList.h"
#include "game/flow/RODAGame.h"
#include "game/flow/RODALevel.h"
#include "game/scene/FlipCounter.h"
#include "tests/support/FixtureGameRoot.h"
#include "tests/support/GameFlowFixture.h"
#include "tests/support/TempDir.h"

namespace roda_game_set_up_mends_test {

namespace {

constexpr int kFrames = 100;
constexpr double kStep = 0.01;

// What goes missing: a line of the fixture's element script with its block, at its indent, and
// what of the controller is then left empty.
struct Missing {
    const char* what;
    const char* line;
    const char* indent;
    const void* (*field)(const RODAGame&);

    friend void PrintTo(const Missing& c, std::ostream* out) { *out << c.what; }
};

const Missing kMissing[] = {
    {"mo_prof", "mo_prof", "\t", [](const RODAGame& c) -> const void* { return c.m_pMOProf; }},
    {"element_bars", "element_bars", "\t", [](const RODAGame& c) -> const void* { return c.m_pMOElementBars; }},
    {"element_bars_tabs", "element_bars_tabs", "\t",
     [](const RODAGame& c) -> const void* { return c.m_pMOElementBarsTabs; }},
    {"mo_gui_menu_context", "mo_gui_menu_context", "\t",
     [](const RODAGame& c) -> const void* { return c.m_pMOContextMenu; }},
    {"tmo_bonus_bird", "tmo_bonus_bird", "\t", [](const RODAGame& c) -> const void* { return c.m_pMOBonusBird; }},
    {"mo_switch_editor_game", "mo_switch_editor_game", "\t",
     [](const RODAGame& c) -> const void* { return c.m_pMOSwitchEditorGame; }},
    {"mo_certificate", "mo_certificate", "\t", [](const RODAGame& c) -> const void* { return c.m_pMOCertificate; }},
    {"cursor", "cursor", "\t", [](const RODAGame& c) -> const void* { return c.m_pMOCursor; }},
    {"level_elements", "level_elements", "\t\t",
     [](const RODAGame& c) -> const void* { return c.m_pLevel->m_pElements; }},
    {"mo_element_symbol", "3DO o_element_symbol", "\t\t",
     [](const RODAGame& c) -> const void* { return c.m_pOElementSymbol; }},
    {"to_level_bar_board", "3DO to_level_bar_board", "\t\t",
     [](const RODAGame& c) -> const void* { return c.m_pOLevelBarBoard; }},
};

// The script without the block that begins with the line at the indent; empty when it has none.
std::string WithoutBlock(const std::string& script, const std::string& line, const std::string& indent) {
    const std::string first = "\n" + indent + line + "\r\n";
    const size_t start = script.find(first);
    if (start == std::string::npos)
        return std::string();
    const std::string closing = "\n" + indent + "}\r\n";
    const size_t end = script.find(closing, start + 1);
    if (end == std::string::npos)
        return std::string();
    return script.substr(0, start + 1) + script.substr(end + closing.size());
}

// The log's lines that the controller's set-up wrote.
std::vector<std::string> SetUpLines(const std::string& log) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < log.size();) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.rfind("RODAGame::InitGame", 0) == 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

class RODAGameMissingSceneTest : public GameFlowTest, public ::testing::WithParamInterface<Missing> {};

TEST_P(RODAGameMissingSceneTest, LogsItOnceLeavesItsFieldEmptyAndRuns) {
    const Missing& c = GetParam();
    const std::string path = m_root.File(fixture::kElementScript);
    const std::string script = WithoutBlock(ReadText(path), c.line, c.indent);
    ASSERT_FALSE(script.empty());
    WriteText(path, script);

    UseTestClock();
    ASSERT_TRUE(StartEngine());
    ASSERT_EQ(m_game->Init(), 1);
    EXPECT_EQ(g_bStartUpFailed, 0);
    const RODAGame& controller = Controller();
    EXPECT_EQ(c.field(controller), nullptr);
    // The set-up went on past it: the scene's nodes found, the displays made, the start screen up.
    EXPECT_NE(controller.m_pMOMenu, nullptr);
    EXPECT_NE(controller.m_pMOScore, nullptr);
    for (const CFlipCounter* counter : controller.m_pCounters)
        EXPECT_NE(counter, nullptr);
    EXPECT_EQ(controller.m_bStartScreen, 1);

    const std::vector<std::string> lines = SetUpLines(LogTextFrom(0));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ERROR"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"" + std::string(c.what) + "\""), std::string::npos) << lines[0];

    Activate();
    for (int frame = 0; frame < kFrames; ++frame)
        ASSERT_EQ(Frame(kStep), 1) << frame;
    // The bars and their bird are gone or kept alike.
    Controller().SelectElementBar(0);
    Controller().UpdateElementBars();
}

INSTANTIATE_TEST_SUITE_P(Names, RODAGameMissingSceneTest, ::testing::ValuesIn(kMissing),
                         [](const ::testing::TestParamInfo<Missing>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 if (*c != '_')
                                     name += *c;
                             }
                             return name;
                         });

using RODAGameStringTableTest = GameFlowTest;

// Nothing to warm: no glyph is asked for, no frame drawn, and the set-up goes on.
TEST_F(RODAGameStringTableTest, WithoutEntriesWarmsNothingAndDrawsNoLoadingFrame) {
    WriteText(m_root.File(fixture::kStringTable), "");
    EXPECT_EQ(SetUpCountingFrames(), 0);
    EXPECT_EQ(Controller().m_StringTable.GetEntries().m_nCount, 0);
    EXPECT_EQ(g_bStartUpFailed, 0);
    EXPECT_NE(Controller().m_pMOMenu, nullptr);
}

}  // namespace

}  // namespace roda_game_set_up_mends_test

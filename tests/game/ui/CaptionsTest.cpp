// The texts shown for window Names and message keys: a Name answered only by the entry whose key
// equals it, a message by the table's own lookup, a missing answer by the key itself.
#include "game/ui/Captions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/app/Game.h"
#include "game/flow/RODAGame.h"
#include "tests/support/GuiTestGame.h"

namespace captions_test {

namespace {

// The game's application object with a controller whose table holds "No", "Cancel" and
// "caption_options", in that order.
class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_game.m_pController = new RODAGame(&m_game);
        for (const auto& [key, text] : {std::pair{"No", "Nein"}, std::pair{"Cancel", "Abbrechen"},
                                        std::pair{"caption_options", "Options"}})
            Table().AddString(key, text, static_cast<int>(strlen(text)));
    }
    CStringTable& Table() { return m_game.m_pController->m_StringTable; }

    CGame m_game;
};

TEST_F(CaptionsTest, ANameIsAnsweredOnlyByTheEntryOfThatKey) {
    struct Case {
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        {"caption_options", "Options"},
        {"No", "Nein"},
        {"Cancel", "Abbrechen"},
        {"caption_missing", "caption_missing"},
        {"../Notes/", "../Notes/"},
        {"Cancelled", "Cancelled"},
        {"cancel", "cancel"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(CaptionOf(&m_game, c.name), c.caption);
        EXPECT_STREQ(CaptionOf(&Table(), c.name), c.caption);
    }
}

TEST_F(CaptionsTest, WithoutAControllerOrAGameTheNameShows) {
    FakeGame other;
    CGame bare;
    for (const CBaseGame* game : {static_cast<const CBaseGame*>(nullptr), static_cast<const CBaseGame*>(&other),
                                  static_cast<const CBaseGame*>(&bare)}) {
        EXPECT_STREQ(CaptionOf(game, "caption_options"), "caption_options");
    }
    EXPECT_STREQ(CaptionOf(static_cast<const CStringTable*>(nullptr), "No"), "No");
    EXPECT_STREQ(CaptionOf(&m_game, nullptr), "");
}

TEST_F(CaptionsTest, AMessageKeyKeepsTheTablesOwnLookup) {
    EXPECT_STREQ(TextOf(Table(), "caption_options"), "Options");
    EXPECT_STREQ(TextOf(Table(), "Cancelled"), "Abbrechen") << "a key inside the asked text answers";
    EXPECT_STREQ(TextOf(Table(), "missing_key"), "missing_key");
}

}  // namespace

}  // namespace captions_test

// The impact gate of the contact reactions on direct calls of the handler with touch records:
// a crate (which has an impact sound) moving onto a catapult's button, which a hit past the
// gate releases. Slow slides and soft approaches stop at the gate; special pairs pass softly;
// loud hits play the crate's sound, the moving element's, at a volume that grows with the
// slide, up to 1.
#include <gtest/gtest.h>

#include <string>

#include "engine/sound/ScriptSound.h"
#include "game/flow/ContactGate.h"
#include "game/flow/ElementTypes.h"
#include "game/scene/3DOMObject.h"
#include "tests/game/flow/ContactScene.h"

namespace contact_gate_test {

namespace {

using namespace element_type;

constexpr float kClosedSlide = 0.15f;
constexpr float kOpenSlide = 0.16f;
constexpr float kSoftApproach = -0.5f;
constexpr float kFirmApproach = -0.51f;
constexpr float kHardApproach = -1.01f;
constexpr float kQuietSlide = 1.0f;
constexpr float kLoudSlide = 1.01f;

// approach and slide go straight into the touch record. released is read as a nonzero m_fValF on
// the catapult. heard means exactly one voice of the crate's sound plays.
struct GateRow {
    const char* what;
    const char* mover;  // the crate's name: a crossbow bolt makes the pair special
    float approach;
    float slide;
    bool released;
    bool heard;
};

// Read together, the rows pass a touch when the slide is above 0.15 and the approach is below
// -0.5, and a special pair drops the approach rule. A sound needs a slide above 1.0 together with
// an approach below -1.0 or a special pair. A firm -0.51 releases the button silently.
const GateRow kGateRows[] = {
    {"a slide of 0.15 stops at the gate", "tmo_contact_crate", kHardApproach, kClosedSlide, false, false},
    {"a slide of 0.16 passes", "tmo_contact_crate", kFirmApproach, kOpenSlide, true, false},
    {"an approach of -0.5 stops at the gate", "tmo_contact_crate", kSoftApproach, kLoudSlide, false, false},
    {"an approach of -0.51 passes, quietly", "tmo_contact_crate", kFirmApproach, kLoudSlide, true, false},
    {"a bolt passes without approaching", "tmo_rope_crossbow_arrow_crate", 0.0f, kOpenSlide, true, false},
    {"a bolt's slow slide stops at the gate", "tmo_rope_crossbow_arrow_crate", kHardApproach, kClosedSlide, false,
     false},
    {"a bolt is loud above a slide of 1.0", "tmo_rope_crossbow_arrow_crate", 0.0f, kLoudSlide, true, true},
    {"a bolt is quiet at a slide of 1.0", "tmo_rope_crossbow_arrow_crate", 0.0f, kQuietSlide, true, false},
    {"a hard hit is loud above a slide of 1.0", "tmo_contact_crate", kHardApproach, kLoudSlide, true, true},
    {"a hard hit is quiet at a slide of 1.0", "tmo_contact_crate", kHardApproach, kQuietSlide, true, false},
    {"an approach of -1.0 is not hard", "tmo_contact_crate", -1.0f, 4.0f, true, false},
};

using ContactGateTest = ContactSceneTest;

TEST_F(ContactGateTest, GateReleasesAndSoundsByApproachAndSlide) {
    int index = 0;
    for (const GateRow& row : kGateRows) {
        SCOPED_TRACE(row.what);
        // The index suffix gives each row's elements fresh names. A bolt crate's name still begins
        // with "tmo_rope_crossbow_arrow", which is what makes its rows special.
        const std::string crateName = row.mover + std::to_string(index);
        const std::string catapultName = "tmo_catapult" + std::to_string(index);
        ++index;
        // The crate's block carries 1.0 and the catapult's 0.0, the moving and the static side.
        // The crate starts 2 above the catapult.
        M3DOMObject* crate =
            Build(MachineElement(crateName.c_str(), kFreeBodyLight, {MachineObject(kContactBlock, 1.0f)}),
                  crateName.c_str(), 0.0f, 2.0f);
        M3DOMObject* catapult =
            Build(MachineElement(catapultName.c_str(), kCatapult, {MachineObject(kContactBlock, 0.0f)}),
                  catapultName.c_str(), 0.0f, 0.0f);
        ASSERT_NE(crate, nullptr);
        ASSERT_NE(catapult, nullptr);
        ASSERT_NE(crate->m_pBody, nullptr);
        ASSERT_NE(catapult->m_pBody, nullptr);
        // Voices left over from an earlier row would count in PlayingVoices, so they are stopped
        // first. The sound is only stopped when it exists.
        if (Sound(RODAGame::kContactCrate))
            Sound(RODAGame::kContactCrate)->Stop(-1);

        // The handler returns 1 on every row, whether or not the gate lets the touch through. The
        // gate's effect shows only in the catapult's value and the voices.
        EXPECT_EQ(Contact(Touch(crate->m_pBody, catapult->m_pBody, TagAt(catapult, "Button"), row.approach, row.slide)),
                  1);
        EXPECT_EQ(catapult->m_fValF != 0.0f, row.released);
        EXPECT_EQ(PlayingVoices(RODAGame::kContactCrate), row.heard ? 1 : 0);
    }
}

TEST_F(ContactGateTest, ImpactVolumeGrowsWithTheSlideUpToOne) {
    struct VolumeRow {
        float slide;
        float volume;
    };
    // 0.8 and a quarter of a fortieth of the slide.
    const VolumeRow rows[] = {{1.01f, 0.8f + 1.01f / 160.0f}, {20.0f, 0.925f}, {32.0f, 1.0f}, {100.0f, 1.0f}};
    M3DOMObject* crate = Build(MachineElement("tmo_contact_crate", kFreeBodyLight, {MachineObject(kContactBlock, 1.0f)}),
                               "tmo_contact_crate", 0.0f, 2.0f);
    M3DOMObject* floor =
        Build(MachineElement("tmo_floor", kStaticPartA, {MachineObject(kMachinePlank, 0.0f)}), "tmo_floor", 0.0f, 0.0f);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(Sound(RODAGame::kContactCrate), nullptr);
    for (const VolumeRow& row : rows) {
        SCOPED_TRACE(row.slide);
        // Stopping before each row leaves exactly one voice, so m_fVolumeScale reflects this row's
        // hit alone.
        Sound(RODAGame::kContactCrate)->Stop(-1);
        // Every row uses a hard approach with a slide above 1.0, so every hit is loud and only the
        // volume varies.
        Contact(Touch(crate->m_pBody, floor->m_pBody, CVector3(0.0f, 0.1f, 0.0f), kHardApproach, row.slide));
        EXPECT_EQ(PlayingVoices(RODAGame::kContactCrate), 1);
        EXPECT_NEAR(Sound(RODAGame::kContactCrate)->m_fVolumeScale, row.volume, 1e-5f);
    }
}

TEST_F(ContactGateTest, SpecialPairsAreBoltsAndSeesawLeversOnLampsPumpsAndSwitchLevers) {
    struct PairRow {
        const char* a;
        int32_t typeA;
        const char* b;
        int32_t typeB;
        bool special;
    };
    // A special pair matches in either order. A bolt is special with anything. A seesaw lever is
    // special with a lamp, a blowtorch pump or a switch lever, but not with a box. A plain
    // "tmo_rope_seesaw" is not special, and neither are a pump with a switch lever or a lamp with
    // a box. The lamp rows set both the name and kPocketLamp.
    const PairRow rows[] = {
        {"tmo_rope_crossbow_arrow", kStaticPartA, "tmo_box", kStaticPartA, true},
        {"tmo_box", kStaticPartA, "tmo_rope_crossbow_arrow", kStaticPartA, true},
        {"tmo_rope_seesaw_lever", kStaticPartA, "tmo_lamp", kPocketLamp, true},
        {"tmo_lamp", kPocketLamp, "tmo_rope_seesaw_lever", kStaticPartA, true},
        {"tmo_rope_seesaw_lever", kStaticPartA, "tmo_heat_blowtorch_pump", kStaticPartA, true},
        {"tmo_power_switch_lever", kStaticPartA, "tmo_rope_seesaw_lever", kStaticPartA, true},
        {"tmo_rope_seesaw_lever", kStaticPartA, "tmo_box", kStaticPartA, false},
        {"tmo_heat_blowtorch_pump", kStaticPartA, "tmo_power_switch_lever", kStaticPartA, false},
        {"tmo_lamp", kPocketLamp, "tmo_box", kStaticPartA, false},
        {"tmo_rope_seesaw", kStaticPartA, "tmo_lamp", kPocketLamp, false},
    };
    // The same two placed nodes are renamed and retyped for every row, so only names and types
    // differ between rows.
    DefineElements(MachineElement("tmo_pair_node", kStaticPartA, {}));
    const std::vector<M3DOMObject*> nodes =
        Place(PlacedAt("tmo_pair_node", 0.0f, 0.0f) + PlacedAt("tmo_pair_node", 1.0f, 0.0f));
    ASSERT_EQ(nodes.size(), 2u);
    for (const PairRow& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " on " + row.b);
        nodes[0]->SetName(row.a);
        nodes[0]->m_nTypeID = row.typeA;
        nodes[1]->SetName(row.b);
        nodes[1]->m_nTypeID = row.typeB;
        EXPECT_EQ(IsSpecialPair(nodes[0], nodes[1]), row.special);
    }
}

TEST_F(ContactGateTest, ImpactSoundIsTheMovingElementsOnly) {
    M3DOMObject* crate = Build(MachineElement("tmo_contact_crate", kFreeBodyLight, {MachineObject(kContactBlock, 1.0f)}),
                               "tmo_contact_crate", 0.0f, 0.0f);
    M3DOMObject* box = Build(MachineElement("tmo_box", kFreeBodySmooth, {MachineObject(kContactBlock, 1.0f)}),
                             "tmo_box", 0.0f, 0.2f);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(box, nullptr);
    // The box is body A, the moving side, so the crate's sound stays silent even though the crate
    // is in the touch.
    Contact(Touch(box->m_pBody, crate->m_pBody, CVector3(0.0f, 0.1f, 0.0f), kHardApproach, 4.0f));
    EXPECT_EQ(PlayingVoices(RODAGame::kContactCrate), 0);
    // Once the crate is body A, its own impact sound plays.
    Contact(Touch(crate->m_pBody, box->m_pBody, CVector3(0.0f, 0.1f, 0.0f), kHardApproach, 4.0f));
    EXPECT_EQ(PlayingVoices(RODAGame::kContactCrate), 1);
}

}  // namespace

}  // namespace contact_gate_test

/*
 * Decides from one physics contact whether a touch counts as an impact, how loud it is and which
 * sound goes with the element type. GateImpact reads the contact's speeds and uses IsSpecialPair
 * to relax the approach test for certain part pairs; ImpactSoundOf maps a type to a sound through
 * a fixed table.
 */
#include "game/flow/ContactGate.h"

#include <algorithm>

#include "game/flow/ElementTypes.h"
#include "game/machines/PhysicsWorld.h"
#include "game/scene/3DOMObject.h"

namespace {

constexpr char kSeesawLeverPrefix[] = "tmo_rope_seesaw_lever";

// Slower sliding is a roll or a rest, never a hit.
constexpr float kMinSlide = 0.15f;
constexpr float kMinApproach = -0.5f;
constexpr float kLoudApproach = -1.0f;
constexpr float kLoudSlide = 1.0f;
constexpr float kBaseVolume = 0.8f;
// 0.00625 per unit of slide, so the volume reaches 1 at a slide of 32.
constexpr float kVolumePerSlide = 0.25f * 0.025f;

bool EitherBeginsWith(const M3DOMObject* oA, const M3DOMObject* oB, const char* prefix) {
    return element_type::NameBeginsWith(oA->m_szName, prefix) || element_type::NameBeginsWith(oB->m_szName, prefix);
}

struct ImpactSoundRow {
    int32_t type;
    RODAGame::EContactSound sound;
};

constexpr ImpactSoundRow kImpactSounds[] = {
    {element_type::kFreeBodyLight, RODAGame::kContactCrate},
    {element_type::kFreeBodyPlain, RODAGame::kContactCrate},
    {element_type::kFreeBodyHeavy, RODAGame::kContactDomino},
    {element_type::kBallLight, RODAGame::kContactBallBeach},
    {element_type::kBallBouncy, RODAGame::kContactBallBasket},
    {element_type::kBallSpringy, RODAGame::kContactBallTennis},
    {element_type::kBallDense, RODAGame::kContactBallBillard},
    {element_type::kBallRebounding, RODAGame::kContactBallTableTennis},
    {element_type::kBallMagnetic, RODAGame::kContactBallSteel},
    {element_type::kGoalBodyCatch, RODAGame::kContactCage},
    {element_type::kFreeBodyFieldE, RODAGame::kContactCage},
    {element_type::kFreeBodyFieldB, RODAGame::kContactWeight},
    {element_type::kGoalBodyTest, RODAGame::kContactBucket},
    {element_type::kBombFirst, RODAGame::kContactBomb},
    {element_type::kBombMiddle, RODAGame::kContactBomb},
    {element_type::kBombLast, RODAGame::kContactBomb},
    {element_type::kFreeBodyFieldD, RODAGame::kContactBallBowling},
    {element_type::kBallExtra, RODAGame::kContactBallBowling},
};

}  // namespace

bool IsSpecialPair(const M3DOMObject* oA, const M3DOMObject* oB) {
    using namespace element_type;
    // A crossbow bolt on either side is special whatever it touches.
    if (EitherBeginsWith(oA, oB, kCrossbowBoltPrefix))
        return true;
    const bool lamp = oA->m_nTypeID == kPocketLamp || oB->m_nTypeID == kPocketLamp;
    // The other special pairs all need a seesaw lever on one side.
    if (!EitherBeginsWith(oA, oB, kSeesawLeverPrefix))
        return false;
    return lamp || EitherBeginsWith(oA, oB, kBlowtorchPumpPrefix) || EitherBeginsWith(oA, oB, kSwitchLeverName);
}

ContactImpact GateImpact(const PhysicsContactInfo& contact, const M3DOMObject* oA, const M3DOMObject* oB) {
    const float slide = contact.fPointSpeedSq;
    const float approach = contact.fNormalSpeed;
    const bool special = IsSpecialPair(oA, oB);
    ContactImpact impact{};
    // Example: slide 2.0 and approach -1.2, not special, give open (2 > 0.15, -1.2 < -0.5) and
    // loud (-1.2 < -1.0, 2 > 1.0). The same touch with approach -0.7 is open but not loud, and a
    // special pair ignores approach in both tests.
    impact.open = slide > kMinSlide && (special || approach < kMinApproach);
    impact.loud = impact.open && (special || approach < kLoudApproach) && slide > kLoudSlide;
    // Example: slide 2.0 gives 0.8 + 0.00625 × 2 = 0.8125. The volume is computed even when the
    // gate stays shut.
    impact.volume = std::clamp(kBaseVolume + kVolumePerSlide * slide, 0.0f, 1.0f);
    return impact;
}

RODAGame::EContactSound ImpactSoundOf(int32_t type) {
    // The first matching row wins; types not in the table get kContactSoundCount.
    for (const ImpactSoundRow& row : kImpactSounds) {
        if (row.type == type)
            return row.sound;
    }
    return RODAGame::kContactSoundCount;
}

// The list of cloth flags: what Add makes, Remove of listed and unlisted records, Clear and
// destruction (freed once each, as the sanitizer checks), the step of every flag, and the
// drawing through each pass of a flag's shader on the recording device.
#include "game/machines/AttachedEffectList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/RenderCodes.h"
#include "engine/graphics/Shader.h"
#include "game/machines/ParticleEffect.h"
#include "tools/render/RecordingRenderDevice.h"

namespace attached_effect_list_test {

namespace {

const CVector3 kPole(1.0f, 2.0f, 0.0f);

std::vector<CAttachedEffectRecord*> Records(const CAttachedEffectList& list) {
    std::vector<CAttachedEffectRecord*> records;
    for (const CPointerList::Node* node = list.m_pList->m_pHead; node; node = node->m_pNext)
        records.push_back(static_cast<CAttachedEffectRecord*>(node->m_data));
    return records;
}

bool SamePoints(const CParticleEffect& a, const CParticleEffect& b) {
    return a.m_nCount == b.m_nCount &&
           std::memcmp(a.m_pPoints, b.m_pPoints, sizeof(CClothPoint) * static_cast<size_t>(a.m_nCount)) == 0;
}

TEST(AttachedEffectListTest, AddAppendsAVisibleSevenBySevenFlag) {
    CAttachedEffectList list;
    CShader shader;
    float gravity = -9.81f;
    CAttachedEffectRecord* first = list.Add(kPole, &shader, &gravity);
    CAttachedEffectRecord* second = list.Add(CVector3(5.0f, 0.0f, 0.0f), nullptr, &gravity);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Records(list), (std::vector<CAttachedEffectRecord*>{first, second}));
    EXPECT_EQ(first->pShader, &shader);
    EXPECT_EQ(first->bVisible, 1u);
    EXPECT_EQ(second->pShader, nullptr);

    // The flag Add makes is the one Init lays out at the position, 7 x 7 points 0.07 apart.
    CParticleEffect expected(&gravity);
    ASSERT_EQ(expected.Init(kPole, 7, 7, 0.07f), 1);
    ASSERT_NE(first->pEffect, nullptr);
    EXPECT_TRUE(SamePoints(*first->pEffect, expected));
    EXPECT_EQ(first->pEffect->m_pGravity, &gravity);
}

TEST(AttachedEffectListTest, UpdateStepsEveryFlag) {
    CAttachedEffectList list;
    float gravity = -9.81f;
    CAttachedEffectRecord* a = list.Add(kPole, nullptr, &gravity);
    CAttachedEffectRecord* b = list.Add(CVector3(5.0f, 0.0f, 0.0f), nullptr, &gravity);
    a->pEffect->m_vWind = CVector3(0.0f, 0.0f, 3.0f);
    a->bVisible = 0;
    CParticleEffect aAlone(&gravity);
    CParticleEffect bAlone(&gravity);
    ASSERT_EQ(aAlone.Init(kPole, 7, 7, 0.07f), 1);
    ASSERT_EQ(bAlone.Init(CVector3(5.0f, 0.0f, 0.0f), 7, 7, 0.07f), 1);
    aAlone.m_vWind = CVector3(0.0f, 0.0f, 3.0f);
    for (int i = 0; i < 50; ++i) {
        list.Update(0.01);
        aAlone.Update(0.01);
        bAlone.Update(0.01);
    }
    EXPECT_TRUE(SamePoints(*a->pEffect, aAlone));
    EXPECT_TRUE(SamePoints(*b->pEffect, bAlone));
    EXPECT_LT(b->pEffect->m_pPoints[48].vPosition.y, 2.0f);
}

TEST(AttachedEffectListTest, RemoveFreesListedRecordsAndIgnoresOthers) {
    CAttachedEffectList list;
    CAttachedEffectList other;
    float gravity = -9.81f;
    CAttachedEffectRecord* a = list.Add(kPole, nullptr, &gravity);
    CAttachedEffectRecord* b = list.Add(kPole, nullptr, &gravity);
    CAttachedEffectRecord* c = list.Add(kPole, nullptr, &gravity);
    CAttachedEffectRecord* elsewhere = other.Add(kPole, nullptr, &gravity);
    CAttachedEffectRecord unlisted{nullptr, nullptr, 1};

    list.Remove(b);
    EXPECT_EQ(Records(list), (std::vector<CAttachedEffectRecord*>{a, c}));
    list.Remove(elsewhere);
    list.Remove(&unlisted);
    list.Remove(nullptr);
    EXPECT_EQ(Records(list), (std::vector<CAttachedEffectRecord*>{a, c}));
    EXPECT_EQ(Records(other), (std::vector<CAttachedEffectRecord*>{elsewhere}));
    // The other list's record is whole: its flag still steps.
    other.Update(0.01);
    list.Remove(a);
    list.Remove(c);
    EXPECT_TRUE(Records(list).empty());
}

TEST(AttachedEffectListTest, ClearAndTheDestructorFreeEveryRecord) {
    float gravity = -9.81f;
    auto* list = new CAttachedEffectList;
    for (int i = 0; i < 25; ++i)
        list->Add(kPole, nullptr, &gravity);
    list->Clear();
    EXPECT_TRUE(Records(*list).empty());
    // Cleared, the list takes records again; deleting it frees them.
    for (int i = 0; i < 30; ++i)
        list->Add(kPole, nullptr, &gravity);
    EXPECT_EQ(Records(*list).size(), 30u);
    delete list;
}

// Keeps the red of every material the device is given: the shader's waveform at the time.
class MaterialDevice : public CRecordingRenderDevice {
public:
    int SetMaterial(const CMaterial* material) override {
        if (material)
            m_DiffuseRed.push_back(material->Diffuse.r);
        return CRecordingRenderDevice::SetMaterial(material);
    }
    std::vector<float> m_DiffuseRed;
};

std::string State(uint32_t state, uint32_t value) {
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

TEST(AttachedEffectListTest, DrawRunsEachVisibleFlagThroughEachPass) {
    MaterialDevice device;
    // Two passes, each leaving its own mark: wireframe and lit with a red that rises over four
    // seconds, then unlit.
    CShader shader(&device);
    CShaderPass* lit = shader.AppendPass();
    lit->m_nFillMode = kFillWireframe;
    lit->m_Diffuse[0] = CShaderWaveform{1.0f, 4.0f, 0.0f, 0.0f, kWaveSawtooth};
    shader.AppendPass()->m_bLighting = 0;

    CAttachedEffectList list;
    list.Add(kPole, &shader, nullptr);
    list.Add(kPole, &shader, nullptr)->bVisible = 0;
    list.Add(kPole, nullptr, nullptr);
    CAttachedEffectRecord* hollow = list.Add(kPole, &shader, nullptr);
    delete hollow->pEffect;
    hollow->pEffect = nullptr;

    list.Draw(&device, 1.0);
    const std::string front = "DrawGridMesh 120 7 7 1 0";
    const std::string back = "DrawGridMesh 120 7 7 1 1";
    const std::vector<std::string> expected = {
        State(kRenderFillMode, kFillWireframe), "SetMaterial", front, back,
        State(kRenderFillMode, kFillSolid), "SetMaterial",
        State(kRenderLighting, 0), front, back, State(kRenderLighting, 1),
        // Without a shader: once, without states.
        front, back,
    };
    EXPECT_EQ(device.m_Calls, expected);
    // The pass saw the time: a quarter of the way up the red's rise; the reset is white.
    EXPECT_EQ(device.m_DiffuseRed, (std::vector<float>{0.25f, 1.0f}));

    device.m_Calls.clear();
    list.Draw(nullptr, 1.0);
    EXPECT_TRUE(device.m_Calls.empty());
}

}  // namespace

}  // namespace attached_effect_list_test

// The shader-value setters on scene objects made in the test: each writes constants into the
// first pass of the object's own copy, leaves every other field, pass and stage as it was, and
// never writes the record it shared with the handler and other objects.
#include "game/flow/ShaderValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

#include "engine/graphics/Shader.h"
#include "game/scene/3DObject.h"

namespace shader_values_test {

namespace {

struct SetterCase {
    const char* name;
    std::function<void(C3DObject*)> write;
    // The waveforms of the first pass the setter writes, and what each must then be.
    std::function<void(const CShaderPass&)> expect;
    std::function<void(CShaderPass*)> clearWritten;  // sets the written fields back as made

    friend void PrintTo(const SetterCase& c, std::ostream* out) { *out << c.name; }
};

CShaderWaveform Varying() {
    CShaderWaveform wave;
    wave.fAmplitude = 0.25f;
    wave.fPeriod = 3.0f;
    wave.fPhase = 0.5f;
    wave.fBase = 0.125f;
    wave.nEvaluator = kWaveSin;
    return wave;
}

bool SameWave(const CShaderWaveform& a, const CShaderWaveform& b) {
    return a.fAmplitude == b.fAmplitude && a.fPeriod == b.fPeriod && a.fPhase == b.fPhase && a.fBase == b.fBase &&
           a.nEvaluator == b.nEvaluator;
}

void ExpectConstant(const CShaderWaveform& wave, float value) {
    EXPECT_EQ(wave.nEvaluator, kWaveConstant);
    EXPECT_EQ(wave.Evaluate(0.0f), value);
    EXPECT_EQ(wave.Evaluate(1.7f), value);
}

// A record of two passes whose every material waveform varies, the first with a stage.
std::unique_ptr<CShader> MakeRecord() {
    auto shader = std::make_unique<CShader>();
    for (int i = 0; i < 2; ++i) {
        CShaderPass* pass = shader->AppendPass();
        for (CShaderWaveform* group : {pass->m_Diffuse, pass->m_Specular, pass->m_Ambient, pass->m_Emissive})
            for (int c = 0; c < 4; ++c)
                group[c] = Varying();
        pass->m_Power = Varying();
        pass->m_bBlend = 1;
    }
    shader->GetPass(0)->AppendStage()->m_nAddressU = 3;
    return shader;
}

const SetterCase kSetters[] = {
    {"Color", [](C3DObject* o) { SetShaderColor(o, 0.1f, 0.2f, 0.3f); },
     [](const CShaderPass& pass) {
         ExpectConstant(pass.m_Diffuse[0], 0.1f);
         ExpectConstant(pass.m_Diffuse[1], 0.2f);
         ExpectConstant(pass.m_Diffuse[2], 0.3f);
     },
     [](CShaderPass* pass) {
         for (int c = 0; c < 3; ++c)
             pass->m_Diffuse[c] = Varying();
     }},
    {"Glow", [](C3DObject* o) { SetShaderGlow(o, 0.75f); },
     [](const CShaderPass& pass) { ExpectConstant(pass.m_Diffuse[3], 0.75f); },
     [](CShaderPass* pass) { pass->m_Diffuse[3] = Varying(); }},
    {"Specular", [](C3DObject* o) { SetShaderSpecular(o, 0.5f, 12.0f); },
     [](const CShaderPass& pass) {
         ExpectConstant(pass.m_Specular[3], 0.5f);
         ExpectConstant(pass.m_Power, 12.0f);
     },
     [](CShaderPass* pass) {
         pass->m_Specular[3] = Varying();
         pass->m_Power = Varying();
     }},
};

// Every material waveform of every pass varying as made, the blend on, the first stage kept.
void ExpectUntouched(const CShader& shader) {
    ASSERT_EQ(shader.GetPassCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const CShaderPass* pass = shader.GetPass(i);
        for (const CShaderWaveform* group : {pass->m_Diffuse, pass->m_Specular, pass->m_Ambient, pass->m_Emissive})
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(SameWave(group[c], Varying())) << "pass " << i << " channel " << c;
        EXPECT_TRUE(SameWave(pass->m_Power, Varying()));
        EXPECT_EQ(pass->m_bBlend, 1u);
    }
    ASSERT_NE(shader.GetPass(0)->GetStage(0), nullptr);
    EXPECT_EQ(shader.GetPass(0)->GetStage(0)->m_nAddressU, 3u);
}

class ShaderValuesTest : public ::testing::TestWithParam<SetterCase> {
protected:
    std::unique_ptr<CShader> m_record = MakeRecord();
    C3DObject m_object{nullptr, nullptr};
    C3DObject m_other{nullptr, nullptr};
};

TEST_P(ShaderValuesTest, WritesConstantsIntoTheObjectsOwnCopyAndNothingElse) {
    const SetterCase& c = GetParam();
    m_object.SetShader(m_record.get());
    m_other.SetShader(m_record.get());
    c.write(&m_object);

    ASSERT_NE(m_object.m_pShader, m_record.get()) << "an own copy";
    EXPECT_EQ(m_object.m_bShaderOwned, 1);
    c.expect(*m_object.m_pShader->GetPass(0));
    // Put the written fields back: then the copy is the record as it was.
    c.clearWritten(m_object.m_pShader->GetPass(0));
    ExpectUntouched(*m_object.m_pShader);

    ExpectUntouched(*m_record);
    EXPECT_EQ(m_other.m_pShader, m_record.get());
    EXPECT_EQ(m_other.m_bShaderOwned, 0);
}

TEST_P(ShaderValuesTest, ASecondWriteGoesIntoTheSameCopy) {
    m_object.SetShader(m_record.get());
    GetParam().write(&m_object);
    const CShader* copy = m_object.m_pShader;
    GetParam().write(&m_object);
    EXPECT_EQ(m_object.m_pShader, copy);
    GetParam().expect(*copy->GetPass(0));
}

TEST_P(ShaderValuesTest, LeavesAloneWhatHasNoPassToWrite) {
    GetParam().write(nullptr);
    GetParam().write(&m_object);
    EXPECT_EQ(m_object.m_pShader, nullptr) << "no record";
    CShader empty;
    m_object.SetShader(&empty);
    GetParam().write(&m_object);
    EXPECT_EQ(m_object.m_pShader, &empty) << "no copy of a record without passes";
    EXPECT_EQ(m_object.m_bShaderOwned, 0);
    m_object.SetShader(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Setters, ShaderValuesTest, ::testing::ValuesIn(kSetters),
                         [](const ::testing::TestParamInfo<SetterCase>& info) { return info.param.name; });

}  // namespace

}  // namespace shader_values_test

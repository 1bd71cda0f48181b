// The colour affector on rows of the game's effect table: colours and sizes at birth, at the
// colour and size mids and at death worked out from the row's numbers, the fading alpha, both
// colour byte orders, and particles that outlive the life the affector assumes.
#include "game/machines/ColorAffector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderDevice.h"

namespace color_affector_test {

namespace {

// A row of the effect table: colours 0xAARRGGBB, the life as the controller keeps it (a float
// widened to a double), sizes.
struct EffectRow {
    const char* name;
    int alphaMode;
    uint32_t c0, c1, c2;
    double colorMid;
    float life;
    float s0, s1, s2;
    double sizeMid;
};

const EffectRow kRows[] = {
    {"sparkle", 1, 0xFFFF3F00, 0xFFFFFF7F, 0x00000000, 0.5, 0.3f, 0.05f, 0.05f, 0.0f, 0.7},
    {"explosion", 2, 0xFFFFFFFF, 0xFFFFFFCF, 0xFFFF0000, 0.1, 0.3f, 1.0f, 0.1f, 0.0f, 0.5},
    {"gas", 2, 0x0000FF00, 0xFF00FF00, 0x00000000, 0.25, 2.0f, 0.2f, 0.4f, 0.5f, 0.5},
    {"steam jet", 2, 0x007F7F7F, 0xFFFFFFFF, 0x007F7F7F, 0.5, 1.0f, 0.1f, 0.4f, 0.6f, 0.75},
};

// The affector set up from a row as the controller sets it up.
void Configure(CColorAffector* affector, const EffectRow& row) {
    affector->m_dLife = row.life;
    affector->m_dInvLife = 1.0 / static_cast<double>(row.life);
    affector->m_nAlphaMode = row.alphaMode;
    affector->SetColors(row.c0, row.c1, row.c2, row.colorMid);
    affector->SetSizes(&row.s0, &row.s1, &row.s2, &row.sizeMid);
}

// A particle of the row's life with `fraction` of it left, through the affector once.
CParticle Applied(CColorAffector* affector, const EffectRow& row, double fraction) {
    CParticle particle{};
    particle.nColor = 0x12345678;
    particle.fSize = -1.0f;
    particle.dLife = fraction * static_cast<double>(row.life);
    const double dt = 0.01;
    affector->Apply(&particle, &dt, nullptr);
    return particle;
}

uint32_t Byte(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFFu;
}

// The fading alpha at remaining-life fraction t: (alpha + whole part of 255 t³) halved.
uint32_t Faded(uint32_t argb, double t, int alphaMode) {
    if (alphaMode != 2)
        return argb;
    const uint32_t alpha = (Byte(argb, 24) + static_cast<uint32_t>(std::floor(255.0 * t * t * t))) / 2;
    return (argb & 0x00FFFFFFu) | (alpha << 24);
}

// Each of the four bytes differs by at most `tolerance`.
::testing::AssertionResult ChannelsNear(uint32_t actual, uint32_t expected, int tolerance) {
    for (const int shift : {24, 16, 8, 0}) {
        if (std::abs(static_cast<int>(Byte(actual, shift)) - static_cast<int>(Byte(expected, shift))) > tolerance) {
            char text[80];
            snprintf(text, sizeof text, "0x%08X is not within %d a channel of 0x%08X", actual, tolerance, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

uint32_t RedBlueExchanged(uint32_t argb) {
    return (argb & 0xFF00FF00u) | (Byte(argb, 16) << 0) | (Byte(argb, 0) << 16);
}

class ColorAffectorTest : public ::testing::Test {
protected:
    void TearDown() override { g_nColorByteOrder = 0; }
};

TEST_F(ColorAffectorTest, ColourAndSizeFromBirthThroughTheMidsToDeath) {
    for (const EffectRow& row : kRows) {
        SCOPED_TRACE(row.name);
        CColorAffector affector;
        Configure(&affector, row);
        const int mode = row.alphaMode;

        const CParticle born = Applied(&affector, row, 1.0);
        EXPECT_EQ(born.nColor, Faded(row.c0, 1.0, mode));
        EXPECT_EQ(born.fSize, row.s0);

        // Halfway to the colour mid each channel is halfway from c0 to c1, give or take the
        // truncation.
        const double halfway = 1.0 - row.colorMid / 2;
        uint32_t between = 0;
        for (const int shift : {24, 16, 8, 0})
            between |= ((Byte(row.c0, shift) + Byte(row.c1, shift)) / 2) << shift;
        EXPECT_TRUE(ChannelsNear(Applied(&affector, row, halfway).nColor, Faded(between, halfway, mode), 1));

        const double colorMid = 1.0 - row.colorMid;
        EXPECT_TRUE(ChannelsNear(Applied(&affector, row, colorMid).nColor, Faded(row.c1, colorMid, mode), 1));

        EXPECT_NEAR(Applied(&affector, row, 1.0 - row.sizeMid).fSize, row.s1, 1e-6f);

        const CParticle dying = Applied(&affector, row, 0.0);
        EXPECT_EQ(dying.nColor, Faded(row.c2, 0.0, mode));
        EXPECT_EQ(dying.fSize, row.s2);
    }
}

TEST_F(ColorAffectorTest, TheFadingAlphaAddsTheCubeOfTheLifeLeftAndHalves) {
    // Opaque all the way: the fading alone sets the alpha.
    const EffectRow opaque = {"opaque", 2, 0xFF102030, 0xFF102030, 0xFF102030, 0.5, 1.0f, 1.0f, 1.0f, 1.0f, 0.5};
    for (const double t : {1.0, 0.8, 0.5, 0.25, 0.0}) {
        SCOPED_TRACE(t);
        CColorAffector affector;
        Configure(&affector, opaque);
        const uint32_t alpha = (255u + static_cast<uint32_t>(std::floor(255.0 * t * t * t))) >> 1;
        EXPECT_EQ(Applied(&affector, opaque, t).nColor, (alpha << 24) | 0x102030u);
    }
}

TEST_F(ColorAffectorTest, TheABGROrderExchangesRedAndBlue) {
    for (const EffectRow& row : kRows) {
        SCOPED_TRACE(row.name);
        CColorAffector affector;
        Configure(&affector, row);
        for (const double t : {1.0, 1.0 - row.colorMid / 2, 0.4, 0.0}) {
            SCOPED_TRACE(t);
            g_nColorByteOrder = 0;
            const uint32_t argb = Applied(&affector, row, t).nColor;
            g_nColorByteOrder = 1;
            EXPECT_EQ(Applied(&affector, row, t).nColor, RedBlueExchanged(argb));
        }
    }
}

TEST_F(ColorAffectorTest, AParticleOutlivingTheAssumedLifeKeepsItsBirthColourAndSize) {
    for (const EffectRow& row : kRows) {
        SCOPED_TRACE(row.name);
        CColorAffector affector;
        Configure(&affector, row);
        for (const double fraction : {1.5, 2.0, 40.0}) {
            SCOPED_TRACE(fraction);
            const CParticle particle = Applied(&affector, row, fraction);
            EXPECT_EQ(particle.nColor, Faded(row.c0, 1.0, row.alphaMode));
            EXPECT_EQ(particle.fSize, row.s0);
        }
    }
}

TEST_F(ColorAffectorTest, ANewAffectorKeepsTheColourAndGivesSizeOne) {
    CColorAffector affector;
    for (const double life : {1.0, 0.5, 0.0}) {
        CParticle particle{};
        particle.nColor = 0x80402010;
        particle.dLife = life;
        const double dt = 0.01;
        affector.Apply(&particle, &dt, nullptr);
        EXPECT_EQ(particle.nColor, 0x80402010u);
        EXPECT_EQ(particle.fSize, 1.0f);
    }
}

}  // namespace

}  // namespace color_affector_test

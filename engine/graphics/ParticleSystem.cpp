/*
 * A particle system whose fixed array keeps live particles packed at the front, indices 0 to
 * m_nLive-1. Step emits at m_fRate per unit of time with the fraction carried over, ages each
 * particle, removes the dead by moving the last one in, runs the attached modifiers and moves by
 * velocity. Render writes two camera-facing triangles per live particle into the device's shared
 * PCT2 pool. Random values come from a table filled from the seed at Init and cycled; modifiers
 * are linked both ways, here and in the modifier's list of systems.
 */
#include "engine/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "engine/core/Matrix.h"
#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ChannelSwap.h"
#include "engine/graphics/ParticleModifier.h"
#include "engine/graphics/QuaternionOps.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/VertexBuffer.h"

namespace {

// The position-colour pool's vertex: position, colour, two texture coordinate pairs.
struct ParticleVertex {
    float x, y, z;
    uint32_t color;
    float u0, v0, u1, v1;
};
static_assert(sizeof(ParticleVertex) == 32);

constexpr uint32_t kVerticesPerParticle = 6;

// Drops every node of the list that holds `item`.
void RemoveEvery(CPointerList* list, void* item) {
    CPointerList::Node* node = list->m_pHead;
    while (node) {
        CPointerList::Node* next = node->m_pNext;
        if (node->m_data == item)
            list->RemoveAt(CPointerList::Position{list, node});
        node = next;
    }
}

}  // namespace

CParticleSystem::CParticleSystem() : m_pModifiers(new CPointerList(0, 8)) {
    // NextRandom returns 0 until Init fills the table.
    for (float& value : m_fRandom)
        value = 0.0f;
}

// Modifiers are detached before the list is deleted, so none keeps a link to this system.
CParticleSystem::~CParticleSystem() {
    DetachAllModifiers();
    delete m_pModifiers;
    m_pModifiers = nullptr;
    delete[] m_pParticles;
}

// Resets everything, detaching modifiers too. If the array cannot be allocated it returns 0 with
// capacity 0, so Step then emits nothing. The same seed gives the same random table and so the
// same particles.
int CParticleSystem::Init(uint32_t capacity, uint32_t seed) {
    delete[] m_pParticles;
    m_pParticles = nullptr;
    m_nCapacity = 0;
    m_nLive = 0;
    DetachAllModifiers();
    m_vPosition = CVector3(0.0f, 0.0f, 0.0f);
    m_qOrientation = CQuaternion{0.0f, 0.0f, 0.0f, 1.0f};
    ResetEmission();
    m_bEmitting = 1;
    m_pParticles = new (std::nothrow) CParticle[capacity];
    if (!m_pParticles)
        return 0;
    m_nCapacity = capacity;
    SeedRandomNumbers(seed);
    for (float& value : m_fRandom)
        value = static_cast<float>(NextRandomNumber()) / static_cast<float>(kRandomMax);
    m_nRandomIndex = 0;
    return 1;
}

void CParticleSystem::ResetEmission() {
    m_fLife = 1.0f;
    m_fLifeVar = 0.0f;
    m_fRate = 1.0f;
    m_fCarry = 0.0f;
    m_fSize = 1.0f;
    m_fSizeVar = 0.0f;
    m_fSpeed = 1.0f;
    m_fSpeedVar = 0.0f;
}

void CParticleSystem::Step(const double* dt) {
    if (!dt)
        return;
    const double step = *dt;

    if (m_bEmitting) {
        // Counted in floating point and clamped before the conversion, so that no rate
        // (huge, infinite, negative, not a number) can overflow the count or the array.
        const double amount = static_cast<double>(m_fRate) * step + static_cast<double>(m_fCarry);
        double whole = 0.0;
        m_fCarry = 0.0f;
        // Example: rate 10, step 0.16 and carry 0 give 1.6: one particle now and 0.6 carried. A
        // NaN or negative amount emits none, and an infinite one fills the room with no carry.
        if (amount > 0.0) {
            whole = std::floor(amount);
            if (std::isfinite(amount))
                m_fCarry = static_cast<float>(amount - whole);
        }
        const double room = static_cast<double>(m_nCapacity - m_nLive);
        const uint32_t count = static_cast<uint32_t>(whole < room ? whole : room);
        // New particles go straight after the live ones and are aged and moved in this same step.
        for (uint32_t i = m_nLive; i < m_nLive + count; ++i)
            InitParticle(&m_pParticles[i]);
        m_nLive += count;
    } else {
        m_fCarry = 0.0f;
    }

    uint32_t i = 0;
    while (i < m_nLive) {
        CParticle* particle = &m_pParticles[i];
        particle->dLife -= step;
        // A life of exactly 0 survives this step; a NaN life dies.
        if (!(particle->dLife >= 0.0)) {
            // The last live particle takes the slot and is aged in this same pass.
            --m_nLive;
            if (i < m_nLive)
                *particle = m_pParticles[m_nLive];
            continue;
        }
        // Modifiers run in attach order before the move, so velocity changes they make count this
        // step.
        for (CPointerList::Node* node = m_pModifiers->m_pHead; node; node = node->m_pNext)
            static_cast<CParticleModifier*>(node->m_data)->Apply(particle, dt, this);
        particle->vPosition.x += static_cast<float>(particle->vVelocity.x * step);
        particle->vPosition.y += static_cast<float>(particle->vVelocity.y * step);
        particle->vPosition.z += static_cast<float>(particle->vVelocity.z * step);
        ++i;
    }
}

// Returns 0 without drawing when the device, camera or pool is missing or the pool is too small,
// and 1 with nothing drawn when no particle lives.
int CParticleSystem::Render(CRenderDevice* device, float width, float height, CCamera* camera) {
    if (!device || !camera)
        return 0;
    CVertexBuffer* pool = device->m_pPoolPCT2;
    // Counted in 64 bits so six times a large live count cannot wrap before the comparison.
    const uint64_t vertexCount = uint64_t{kVerticesPerParticle} * m_nLive;
    if (!pool || vertexCount > device->m_nPCT2Count)
        return 0;
    if (m_nLive == 0)
        return 1;

    // The quad's axes: the camera's turn undone, as billboards face the camera.
    const CQuaternion& q = camera->m_qOrientation;
    CMatrix facing;
    QuaternionToMatrix(&facing, CQuaternion{-q.x, -q.y, -q.z, q.w});
    CVector3 right;
    CVector3 up;
    // right and up are half the quad's width and height, turned by the inverse of the camera's
    // orientation.
    facing.TransformVector(&right, CVector3(width * 0.5f, 0.0f, 0.0f));
    facing.TransformVector(&up, CVector3(0.0f, height * 0.5f, 0.0f));

    void* data = nullptr;
    if (!pool->Lock(0, static_cast<uint32_t>(vertexCount * sizeof(ParticleVertex)), &data, kLockDiscard) || !data)
        return 0;
    auto* v = static_cast<ParticleVertex*>(data);
    // Corners as multiples of right and up, with their texture coordinates.
    static const float kCorners[kVerticesPerParticle][4] = {
        {-1.0f, -1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f, 1.0f},
        {1.0f, -1.0f, 1.0f, 0.0f},  {1.0f, 1.0f, 1.0f, 1.0f},  {-1.0f, 1.0f, 0.0f, 1.0f},
    };
    for (uint32_t i = 0; i < m_nLive; ++i) {
        const CParticle& particle = m_pParticles[i];
        for (const auto& corner : kCorners) {
            // Corners sit size half-widths from the centre: width 2 and size 1.5 put them 1.5
            // along right each way, a quad 3 wide.
            const float a = corner[0] * particle.fSize;
            const float b = corner[1] * particle.fSize;
            *v++ = ParticleVertex{particle.vPosition.x + a * right.x + b * up.x,
                                  particle.vPosition.y + a * right.y + b * up.y,
                                  particle.vPosition.z + a * right.z + b * up.z,
                                  particle.nColor,
                                  corner[2],
                                  corner[3],
                                  0.0f,
                                  0.0f};
        }
    }
    pool->Unlock();
    device->SetVertexBuffer(0, pool, 0);
    // Six vertices per particle make 2·m_nLive triangles.
    return device->DrawPrimitive(kPrimitiveTriangleList, 0, 2 * m_nLive);
}

// Turns the system about z only, by the direction's angle from +x plus π: (1,0,0) gives π, and
// (0,1,0) gives 3π/2 from acos 0. A zero or non-finite length leaves the orientation as it was.
void CParticleSystem::SetDirection(const CVector3& direction) {
    // In double, so that no finite direction's length overflows or vanishes.
    const double length = std::hypot(double{direction.x}, double{direction.y}, double{direction.z});
    if (!(length > 0.0) || !std::isfinite(length))
        return;
    // Rounding may take the cosine just past 1.
    const auto cosine = static_cast<float>(std::clamp(direction.x / length, -1.0, 1.0));
    float angle = std::acos(cosine) + std::numbers::pi_v<float>;
    if (direction.y < 0.0f)
        angle = -angle;
    const CVector3 axis(0.0f, 0.0f, 1.0f);
    QuaternionFromAxisAngle(&m_qOrientation, &axis, angle);
}

// Attaching the same modifier twice adds two links, so it is applied twice per step;
// DetachModifier removes every link.
void CParticleSystem::AttachModifier(CParticleModifier* modifier) {
    if (!modifier)
        return;
    m_pModifiers->Append(modifier);
    modifier->m_pSystems->Append(this);
}

void CParticleSystem::DetachModifier(CParticleModifier* modifier) {
    if (!modifier)
        return;
    RemoveEvery(m_pModifiers, modifier);
    RemoveEvery(modifier->m_pSystems, this);
}

// Ends because each pass removes every link of the head's modifier.
void CParticleSystem::DetachAllModifiers() {
    while (m_pModifiers->m_pHead)
        DetachModifier(static_cast<CParticleModifier*>(m_pModifiers->m_pHead->m_data));
}

// The table repeats every kRandomCount draws.
float CParticleSystem::NextRandom() {
    if (m_nRandomIndex >= kRandomCount)
        m_nRandomIndex = 0;
    return m_fRandom[m_nRandomIndex++];
}

// Only for a pointer into the array; a slot's particle changes when another dies and the last is
// moved in.
uint32_t CParticleSystem::GetSlotIndex(const CParticle* particle) const {
    return static_cast<uint32_t>(particle - m_pParticles);
}

// Combines the y and x turns first, then the z turn with that result; the parameters come in the
// order y, x, z.
CQuaternion CParticleSystem::RotationFromAngles(float y, float x, float z) {
    const CVector3 xAxis(1.0f, 0.0f, 0.0f);
    const CVector3 yAxis(0.0f, 1.0f, 0.0f);
    const CVector3 zAxis(0.0f, 0.0f, 1.0f);
    CQuaternion aboutX;
    CQuaternion aboutY;
    CQuaternion aboutZ;
    QuaternionFromAxisAngle(&aboutX, &xAxis, x);
    QuaternionFromAxisAngle(&aboutY, &yAxis, y);
    QuaternionFromAxisAngle(&aboutZ, &zAxis, z);
    CQuaternion yx;
    QuaternionMultiply(aboutY, &yx, aboutX);
    CQuaternion result;
    QuaternionMultiply(aboutZ, &result, yx);
    return result;
}

// Only when g_nColorByteOrder is 1 are red and blue swapped; any other value returns the colour
// unchanged.
uint32_t CParticleSystem::PackColor(uint32_t argb) {
    if (g_nColorByteOrder != 1)
        return argb;
    return SwapRedAndBlue(argb);
}

CVector3 CParticleSystem::Rotate(const CQuaternion& q, const CVector3& v) {
    CMatrix turn;
    turn.SetFromQuaternion(q);
    CVector3 out;
    turn.TransformVector(&out, v);
    return out;
}

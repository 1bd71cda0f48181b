/*
 * Builds, copies and queries one scene object. UpdateMatrix rebuilds the world matrix from the
 * placement the owner writes, but skips the work when position, rotation and combined scale match
 * the last build bit for bit, and flags the shadow volume only on a turn or a new size. Picking,
 * frustum and overlap tests and both bounds go through the graphics resource's model under that
 * matrix, so they see the placement of the last UpdateMatrix. The shader record is either shared
 * or a private copy marked by m_bShaderOwned, and SetShader and CopyShader keep that flag and the
 * pointer in step.
 */
#include "game/scene/3DObject.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/graphics/Gfx.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Shader.h"
#include "game/scene/3DOMObject.h"
#include "game/scene/AngleWrap_local.h"

namespace {

// Compares by value, so 0.0 and -0.0 count as equal; the shadow check uses this, while the rebuild
// check uses SameBits.
bool SameVector(const CVector3& a, const CVector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Equal to the bit, so that a matrix built again from these values would be the same bits.
bool SameBits(const CVector3& a, const CVector3& b) {
    // Here -0.0 differs from 0.0, so flipping a zero's sign forces a rebuild even though the
    // values compare equal.
    return memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

C3DObject::C3DObject(CRenderDevice* device, M3DOMObject* owner) : m_pDevice(device), m_pOwner(owner) {
    m_mWorld.SetIdentity();
}

C3DObject::~C3DObject() {
    // Going through SetShader frees a private copy and leaves a shared record alone.
    SetShader(nullptr);
    FreePoints();
}

// The last-built values and m_bWorldBuilt are not copied, so the clone's first UpdateMatrix always
// builds its matrix.
C3DObject* C3DObject::Clone(M3DOMObject* owner, CNamedEntryList* entries) const {
    auto* clone = new C3DObject(m_pDevice, owner);
    clone->m_pGfx = m_pGfx;
    clone->m_bBillboard = m_bBillboard;
    clone->m_fBillboardWidth = m_fBillboardWidth;
    clone->m_fBillboardHeight = m_fBillboardHeight;
    clone->m_bDynShadow = m_bDynShadow;
    clone->m_bCastShadow = m_bCastShadow;
    clone->m_fShadowLength = m_fShadowLength;
    clone->m_bZEnable = m_bZEnable;
    clone->m_bHit = m_bHit;
    clone->m_fFrameBlend = m_fFrameBlend;
    clone->m_nFrameA = m_nFrameA;
    clone->m_nFrameB = m_nFrameB;
    clone->m_fValue = m_fValue;
    clone->m_bVisible = m_bVisible;
    clone->m_nRenderPass = m_nRenderPass;
    clone->m_mWorld = m_mWorld;
    clone->m_nID = m_nID;
    memcpy(clone->m_szName, m_szName, sizeof m_szName);
    clone->m_vPos = m_vPos;
    clone->m_vPosRel = m_vPosRel;
    clone->m_vRot = m_vRot;
    clone->m_vOwnRot = m_vOwnRot;
    clone->m_vScale = m_vScale;
    clone->m_vOwnScale = m_vOwnScale;
    // The pointer is shared first; with the clone's owned flag still 0, CopyShader copies from
    // this record without freeing it.
    clone->m_pShader = m_pShader;
    if (m_bShaderOwned)
        clone->CopyShader();
    clone->BuildConnectionPoints(entries);
    clone->m_bMatrixChanged = 1;
    return clone;
}

void C3DObject::UpdateMatrix() {
    // The wrapped angles are written back, so m_vLastRot holds wrapped values and the comparison
    // below sees them.
    m_vRot.x = WrapAngle(m_vRot.x);
    m_vRot.y = WrapAngle(m_vRot.y);
    m_vRot.z = WrapAngle(m_vRot.z);
    // The owner's scale times the own scale per axis, e.g. (2,1,1) and (0.5,3,1) give (1,3,1);
    // only the product is compared, so other factors with the same product skip the rebuild.
    const CVector3 scale(m_vOwnScale.x * m_vScale.x, m_vOwnScale.y * m_vScale.y, m_vOwnScale.z * m_vScale.z);
    // Every object is updated every step and most of a scene stands still: the matrix is built
    // only when what it is built from has changed since.
    if (m_bWorldBuilt && SameBits(m_vPos, m_vBuiltPos) && SameBits(m_vRot, m_vLastRot) &&
        SameBits(scale, m_vLastScale))
        return;

    // The multiplications below give the order S x Rx x Rz x Ry x T; changing their order turns
    // objects about different axes.
    CMatrix step;
    m_mWorld.SetScale(scale.x, scale.y, scale.z);
    step.SetRotationX(m_vRot.x);
    CMatrix::Multiply(&m_mWorld, m_mWorld, step);
    step.SetRotationZ(m_vRot.z);
    CMatrix::Multiply(&m_mWorld, m_mWorld, step);
    step.SetRotationY(m_vRot.y);
    CMatrix::Multiply(&m_mWorld, m_mWorld, step);
    step.SetTranslation(m_vPos.x, m_vPos.y, m_vPos.z);
    CMatrix::Multiply(&m_mWorld, m_mWorld, step);

    // Only a turn or a new size changes the shadow's shape; a move does not.
    if (m_bDynShadow && (!SameVector(m_vRot, m_vLastRot) || !SameVector(scale, m_vLastScale)))
        m_bMatrixChanged = 1;
    // Saved only after the shadow check, which must compare against the previous build.
    m_vLastRot = m_vRot;
    m_vLastScale = scale;
    m_vBuiltPos = m_vPos;
    m_bWorldBuilt = 1;
}

void C3DObject::SetShader(CShader* shader) {
    // Setting the same record again must not free it while it is still in use.
    if (shader == m_pShader)
        return;
    if (m_bShaderOwned)
        delete m_pShader;
    // A record set from outside is never owned, whatever the previous one was.
    m_bShaderOwned = 0;
    m_pShader = shader;
}

void C3DObject::CopyShader() {
    if (!m_pShader)
        return;
    // The copy is made before the old one goes, since it may be the source.
    auto* copy = new CShader(m_pDevice);
    copy->Assign(*m_pShader);
    // Set after Assign, so the copy uses this object's device whatever Assign copied.
    copy->m_pDevice = m_pDevice;
    if (m_bShaderOwned)
        delete m_pShader;
    m_pShader = copy;
    m_bShaderOwned = 1;
}

void C3DObject::SetFrame(uint32_t frame) {
    m_nFrameA = m_nFrameB = frame;
    // Equal frames mean no blend; the blend value holds the frame as a float, e.g. frame 7 gives
    // 7.0.
    m_fFrameBlend = static_cast<float>(frame);
}

CModel* C3DObject::GetModel() const {
    return m_pGfx ? m_pGfx->GetModel() : nullptr;
}

int C3DObject::RayPick(const CVector3& origin, const CVector3& direction, float* distance) const {
    // Billboards are never picked by model, even when their resource has one.
    const CModel* model = m_bBillboard ? nullptr : GetModel();
    if (!model) {
        // FLT_MAX marks a miss for callers that read the distance without checking the result.
        if (distance)
            *distance = FLT_MAX;
        return 0;
    }
    float nearest = FLT_MAX;
    const int hit = model->RayPick(origin, direction, m_mWorld, &nearest);
    if (distance)
        *distance = nearest;
    return hit;
}

int C3DObject::Collide(const CFrustum& frustum) const {
    const CModel* model = m_bBillboard ? nullptr : GetModel();
    return model ? model->CollideVolume(m_mWorld, frustum) : 0;
}

int C3DObject::Touches(const C3DObject* a, const C3DObject* b, float excludeValue) {
    if (!a || !b)
        return 0;
    // Unlike RayPick and Collide, billboards are not excluded here; only a missing model rules an
    // object out.
    const CModel* modelA = a->GetModel();
    const CModel* modelB = b->GetModel();
    if (!modelA || !modelB)
        return 0;
    // Exact float matches: VALUE 4.0 always opts out, and excludeValue opts out one more mark,
    // e.g. 3.0 to skip picked-last objects too.
    if (a->m_fValue == excludeValue || b->m_fValue == excludeValue || a->m_fValue == kNeverTouches ||
        b->m_fValue == kNeverTouches)
        return 0;
    return modelA->CollideModel(a->m_mWorld, modelB, b->m_mWorld);
}

int C3DObject::GetModelBounds(CVector3* min, CVector3* max) const {
    CModel* model = GetModel();
    if (!model || !min || !max)
        return 0;
    // The model writes nothing when it cannot read its vertices.
    CVector3 low(FLT_MAX, FLT_MAX, FLT_MAX);
    CVector3 high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    model->GetBounds(&low, &high, 0);
    // low.x still above high.x means the model left the inverted seed untouched.
    if (low.x > high.x)
        return 0;
    *min = low;
    *max = high;
    return 1;
}

int C3DObject::GetBounds(CVector3* min, CVector3* max) const {
    CVector3 low;
    CVector3 high;
    if (!min || !max || !GetModelBounds(&low, &high))
        return 0;
    // Only a move by the position, so a turned or scaled object's box is not its world box.
    low.Add(min, m_vPos);
    high.Add(max, m_vPos);
    return 1;
}

int C3DObject::GetWorldBounds(CVector3* min, CVector3* max) const {
    CVector3 low;
    CVector3 high;
    if (!min || !max || !GetModelBounds(&low, &high))
        return 0;
    *min = CVector3(FLT_MAX, FLT_MAX, FLT_MAX);
    *max = CVector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    // All eight corners go through the matrix because a turned box is not bounded by two
    // transformed extremes; bit 0 picks x, bit 1 y, bit 2 z, e.g. corner 5 is (high.x, low.y,
    // high.z).
    for (int corner = 0; corner < 8; ++corner) {
        const CVector3 local(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
        CVector3 world;
        m_mWorld.TransformPoint(&world, local);
        // With 0 the corner lowers the FLT_MAX-seeded minimum, with 1 it raises the
        // -FLT_MAX-seeded maximum.
        M3DOMObject::MinMaxVector(min, world, 0);
        M3DOMObject::MinMaxVector(max, world, 1);
    }
    return 1;
}

/*
 * Carries one machine object's ODE body between the engine and ODE. The getters read the body and
 * turn its doubles into the engine's floats. The setters and force calls pass values on only for a
 * movable body with finite input, and Pin joins the body to the static world. PostStep, run after
 * each world step, lays the body back into the board plane and queues its constant force and
 * damping for the next step. DrawDebug draws each shape where its holder puts it.
 */
#include "game/machines/PhysicsBody.h"

#include <cmath>

#include "engine/graphics/RenderDevice.h"
#include "game/machines/PhysicsMath_local.h"

namespace {

constexpr uint32_t kBodyDebugColor = 0xFF7F7F7F;
constexpr int kDebugSphereSegments = 16;
// A pin's hinge barely turns: the body hangs at the point.
constexpr dReal kPinStop = 0.01;

// A damping that is not a number stays so, and adds no force.
dReal AtMost(dReal value, dReal limit) {
    // Example: damping 5 on a body of mass 0.05 with dt 0.02 gives the limit 0.05 / 0.02 = 2.5, so
    // 2.5 is used; that force takes 2.5 / 0.05 * 0.02 = 1 times the velocity away in one step,
    // stopping the body without pushing it back. A limit that is not a number is passed over as
    // well, leaving the damping as set.
    return limit < value ? limit : value;
}

}  // namespace

CPhysicsBody::CPhysicsBody() {
    m_mTransform.SetIdentity();
}

CPhysicsBody::~CPhysicsBody() {
    ReleaseOde();
}

void CPhysicsBody::GetPosition(CVector3* out) const {
    if (out && HasShapes())
        *out = physics::ToVector(dBodyGetPosition(m_Body));
}

void CPhysicsBody::GetLinearVelocity(CVector3* out) const {
    if (out && HasShapes())
        *out = physics::ToVector(dBodyGetLinearVel(m_Body));
}

void CPhysicsBody::GetRotation(CMatrix* out) const {
    if (!out)
        return;
    out->SetIdentity();
    if (!HasShapes())
        return;
    // ODE turns column vectors; the engine turns row vectors, so its matrix is the transpose.
    const dReal* r = dBodyGetRotation(m_Body);
    // ODE keeps its 3x3 rotation in rows four reals wide, so element (row, column) is r[4 * row +
    // column]; writing it at (column, row) transposes it.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            out->At(column, row) = static_cast<float>(r[4 * row + column]);
    }
}

float CPhysicsBody::GetAngleZ() const {
    if (!HasShapes())
        return 0.0f;
    CMatrix rotation;
    GetRotation(&rotation);
    CVector3 d;
    // With row vectors, turning the x axis reads the first row of out, which is ODE's first
    // column: where the body's own x axis points. Example: a quarter turn counter-clockwise gives
    // (0, 1) and the angle pi/2.
    rotation.TransformVector(&d, CVector3(1.0f, 0.0f, 0.0f));
    return physics::AngleOfXAxis(d.x, d.y);
}

void CPhysicsBody::SetPosition(const CVector3& position) {
    if (IsMovable() && physics::IsFinite(position))
        dBodySetPosition(m_Body, position.x, position.y, 0.0);
}

void CPhysicsBody::SetLinearVelocity(const CVector3& velocity) {
    if (IsMovable() && physics::IsFinite(velocity))
        dBodySetLinearVel(m_Body, velocity.x, velocity.y, velocity.z);
}

void CPhysicsBody::AddForce(const CVector3& force) {
    // Only x and y are checked and passed on, so a broken z does not block the force.
    if (IsMovable() && std::isfinite(force.x) && std::isfinite(force.y))
        dBodyAddForce(m_Body, force.x, force.y, 0.0);
}

void CPhysicsBody::AddForceAtPos(const CVector3& force, const CVector3& point) {
    // The point also loses its z; with PostStep keeping the body at z = 0, the lever arm lies in
    // the board plane and the torque is about z only.
    if (IsMovable() && std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(point.x) &&
        std::isfinite(point.y))
        dBodyAddForceAtPos(m_Body, force.x, force.y, 0.0, point.x, point.y, 0.0);
}

void CPhysicsBody::GetMass(dMass* out) const {
    if (!out)
        return;
    dMassSetZero(out);
    if (HasShapes())
        dBodyGetMass(m_Body, out);
}

void CPhysicsBody::EnableGeoms(int bEnable) {
    for (uint32_t i = 0; i < m_nGeoms; ++i) {
        if (bEnable)
            dGeomEnable(m_pTransforms[i]);
        else
            dGeomDisable(m_pTransforms[i]);
    }
}

void CPhysicsBody::Pin(int bEnable, const CVector3* anchor) {
    if (!bEnable) {
        if (m_PinJoint)
            dJointDestroy(m_PinJoint);
        m_PinJoint = nullptr;
        return;
    }
    // A static body keeps an ODE body too, so it can be pinned. Without a body or a world, or with
    // an anchor that is not finite, the old pin stays.
    if (!m_Body || !m_World || (anchor && !physics::IsFinite(*anchor)))
        return;
    // A second pin replaces the first instead of holding the body twice.
    if (m_PinJoint)
        dJointDestroy(m_PinJoint);
    dJointID joint;
    if (anchor) {
        // A null second body joins the body to the static world. The hinge turns about z through
        // the anchor, and its stops at plus and minus kPinStop radians let it swing only that far.
        joint = dJointCreateHinge(m_World, nullptr);
        dJointAttach(joint, m_Body, nullptr);
        dJointSetHingeAnchor(joint, anchor->x, anchor->y, anchor->z);
        dJointSetHingeAxis(joint, 0.0, 0.0, 1.0);
        dJointSetHingeParam(joint, dParamLoStop, -kPinStop);
        dJointSetHingeParam(joint, dParamHiStop, kPinStop);
    } else {
        joint = dJointCreateFixed(m_World, nullptr);
        dJointAttach(joint, m_Body, nullptr);
        dJointSetFixed(joint);
    }
    m_PinJoint = joint;
}

void CPhysicsBody::PostStep(dReal dt) {
    if (!IsMovable())
        return;
    const dReal* position = dBodyGetPosition(m_Body);
    dBodySetPosition(m_Body, position[0], position[1], 0.0);

    // Only the turn about z is kept. A body turned half round about x or y has no such
    // part left; it is set upright rather than handing ODE a zero quaternion.
    const dReal* q = dBodyGetQuaternion(m_Body);
    // ODE's quaternion is (w, x, y, z); keeping w and z and scaling them to length one leaves only
    // the turn about z. Example: w = 0.6, x = 0.8, z = 0 (a tilt about x) gives norm 0.6 and the
    // upright (1, 0, 0, 0), while w = 0.6, z = 0.8 is kept as it is.
    const dReal w = q[0];
    const dReal z = q[3];
    const dReal norm = std::sqrt(w * w + z * z);
    dQuaternion flat = {1.0, 0.0, 0.0, 0.0};
    if (norm > 0.0 && std::isfinite(norm)) {
        flat[0] = w / norm;
        flat[3] = z / norm;
    }
    dBodySetQuaternion(m_Body, flat);

    const dReal spin = dBodyGetAngularVel(m_Body)[2];
    dBodySetAngularVel(m_Body, 0.0, 0.0, spin);

    // For the next step.
    if (std::isfinite(m_vConstantForce.x) && std::isfinite(m_vConstantForce.y))
        dBodyAddForce(m_Body, m_vConstantForce.x, m_vConstantForce.y, 0.0);
    dMass mass;
    dBodyGetMass(m_Body, &mass);
    // Each limit is the damping that stops the body within dt (see AtMost); I[10] is row 2, column
    // 2 of ODE's inertia matrix with its rows four reals wide.
    const dReal linearDamping = AtMost(m_fLinearDamping, mass.mass / dt);
    const dReal angularDamping = AtMost(m_fAngularDamping, mass.I[10] / dt);  // about z
    const dReal* velocity = dBodyGetLinearVel(m_Body);
    const dReal dampX = -velocity[0] * linearDamping;
    const dReal dampY = -velocity[1] * linearDamping;
    if (std::isfinite(dampX) && std::isfinite(dampY))
        dBodyAddForce(m_Body, dampX, dampY, 0.0);
    const dReal dampSpin = -spin * angularDamping;
    if (std::isfinite(dampSpin))
        dBodyAddTorque(m_Body, 0.0, 0.0, dampSpin);
}

void CPhysicsBody::DrawDebug(CRenderDevice* device) const {
    if (!device)
        return;
    for (uint32_t i = 0; i < m_nGeoms; ++i) {
        // The holder's placement (the body's, or the origin for scenery) with the shape's
        // offset on it.
        const dReal* holderPosition = dGeomGetPosition(m_pTransforms[i]);
        const dReal* holderRotation = dGeomGetRotation(m_pTransforms[i]);
        const dReal* shapePosition = dGeomGetPosition(m_pGeoms[i]);
        const dReal* shapeRotation = dGeomGetRotation(m_pGeoms[i]);
        dVector3 centre;
        dMatrix3 rotation;
        // The centre is the holder's rotation applied to the shape's offset plus the holder's
        // position, and the rotation is the holder's times the shape's, so a shape set off inside
        // a turned body turns with it.
        dMultiply0_331(centre, holderRotation, shapePosition);
        dMultiply0_333(rotation, holderRotation, shapeRotation);
        const CVector3 where(static_cast<float>(centre[0] + holderPosition[0]),
                             static_cast<float>(centre[1] + holderPosition[1]),
                             static_cast<float>(centre[2] + holderPosition[2]));
        switch (dGeomGetClass(m_pGeoms[i])) {
        case dSphereClass:
            device->DrawSphere(&where, static_cast<float>(dGeomSphereGetRadius(m_pGeoms[i])), kBodyDebugColor,
                               kDebugSphereSegments);
            break;
        case dBoxClass: {
            dVector3 lengths;
            dGeomBoxGetLengths(m_pGeoms[i], lengths);
            const CVector3 half(static_cast<float>(lengths[0] / 2), static_cast<float>(lengths[1] / 2),
                                static_cast<float>(lengths[2] / 2));
            CVector3 axes[3];
            // rotation[k], rotation[4 + k] and rotation[8 + k] are column k of ODE's rotation: the
            // direction of the box's k-th edge in the world, drawn with half that edge's length.
            for (int k = 0; k < 3; ++k) {
                axes[k] = CVector3(static_cast<float>(rotation[k]), static_cast<float>(rotation[4 + k]),
                                   static_cast<float>(rotation[8 + k]));
            }
            device->DrawBox(&where, &half, axes, kBodyDebugColor);
            break;
        }
        default:
            break;
        }
    }
}

/*
 * Builds the heaps of balls and boxes that fall into a walled well for the physics benchmark, in
 * two ways from one part list made by MakeScene: CLayerHeap goes through the engine's physics
 * world, giving each part a one-shape model, and CBareOdeHeap makes the same parts with direct ODE
 * calls, its shapes either put straight into the space or wrapped in geom transforms. The first
 * three parts are the static floor and walls; the rest are dynamic. FixedStep always runs two
 * 0.005 s half-steps. The bare heap pins each body to the z = 0 plane after each half-step. The
 * two factories reject body counts outside 1 to kMaxBodies with nullptr.
 */
#include "bench/PhysicsHeap.h"

#include <ode/ode.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Matrix.h"
#include "engine/graphics/Model.h"
#include "game/machines/PhysicsBody.h"
#include "game/machines/PhysicsWorld.h"

namespace {

// Two half-steps make one fixed 0.01 s step.
constexpr double kHalfStep = 0.005;
constexpr int kSolverIterations = 20;
constexpr float kFriction = 0.6f;
constexpr float kBounce = 0.2f;
// The floor and the two walls lead the part list, so parts 0 to 2 are the static ones in both
// heaps.
constexpr int kStaticParts = 3;

// The well: 24 columns of falling bodies fit between the walls, and the walls rise above the
// top row of the largest heap, so nothing spills.
constexpr int kColumns = 24;
constexpr float kColumnSpacing = 0.5f;
constexpr float kRowSpacing = 0.45f;
constexpr float kStagger = 0.13f;  // per row, in a cycle of three
// Centres the widest row: -0.5 * (0.5 * 23 + 2 * 0.13) = -5.88, so the outermost centres sit at
// ±5.88 once a row's stagger of 0 to 0.26 is added.
constexpr float kFirstColumnX = -0.5f * (kColumnSpacing * (kColumns - 1) + 2.0f * kStagger);
constexpr float kWallX = 6.4f;
constexpr float kWallHalfWidth = 0.2f;
constexpr float kWallHalfHeight = 20.0f;
constexpr float kLargestHalfExtent = 0.22f;
// With the numbers above, 5.88 + 0.22 = 6.10, inside the walls' inner faces at 6.4 - 0.2 = 6.2.
static_assert(-kFirstColumnX + kLargestHalfExtent < kWallX - kWallHalfWidth, "the columns fit between the walls");
// The walls span y from -0.5 to 39.5, so the top row's centre plus the largest half extent must
// stay below 39.5.
static_assert(0.4f + kRowSpacing * ((CPhysicsHeap::kMaxBodies - 1) / kColumns) + kLargestHalfExtent <
                  2.0f * kWallHalfHeight - 0.5f,
              "the walls rise above the top row");

// Where the scene's parts are; the same numbers feed every kind of heap.
struct Part {
    bool bBox;
    float x, y, angle;   // angle counter-clockwise, as the engine's matrices turn
    float halfX, halfY;  // a box's half extents; halfX is a ball's radius
};

std::vector<Part> MakeScene(int bodies) {
    std::vector<Part> parts;
    // The floor's top face lies at y = 0.
    parts.push_back({true, 0.0f, -0.5f, 0.0f, 10.0f, 0.5f});  // floor
    parts.push_back({true, -kWallX, kWallHalfHeight - 0.5f, 0.0f, kWallHalfWidth, kWallHalfHeight});
    parts.push_back({true, kWallX, kWallHalfHeight - 0.5f, 0.0f, kWallHalfWidth, kWallHalfHeight});
    // Rows staggered so that the heap does not stack up in neat columns. Nothing is turned:
    // the layer and bare ODE then start from bit-identical states and run the same heap.
    for (int i = 0; i < bodies; ++i) {
        const int row = i / kColumns;
        // Row r is shifted by 0.13 * (r % 3): 0, 0.13 or 0.26.
        const float x = kFirstColumnX + kColumnSpacing * static_cast<float>(i % kColumns) +
                        kStagger * static_cast<float>(row % 3);
        const float y = 0.4f + kRowSpacing * static_cast<float>(row);
        // Even indices are balls of radius 0.15; index 1 mod 4 gives a 0.36 square box and 3 mod 4
        // a flat 0.44 by 0.16 box.
        if (i % 2 == 0)
            parts.push_back({false, x, y, 0.0f, 0.15f, 0.15f});
        else
            parts.push_back({true, x, y, 0.0f, i % 4 == 1 ? 0.18f : kLargestHalfExtent, i % 4 == 1 ? 0.18f : 0.08f});
    }
    return parts;
}

double Speed(dBodyID body) {
    const dReal* v = dBodyGetLinearVel(body);
    // Only the x and y components count, as every body moves in the z = 0 plane.
    return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}

int AcceptContact(PhysicsContactInfo*) {
    // Keeps every contact the layer reports.
    return 1;
}

class CLayerHeap : public CPhysicsHeap {
public:
    CLayerHeap(int bodies, PhysicsContactHandler handler, const std::vector<void*>& owners) : m_World(handler) {
        const std::vector<Part> parts = MakeScene(bodies);
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            auto model = std::make_unique<CModel>();
            if (part.bBox) {
                model->m_nBoxes = 1;
                model->m_pBoxes = new COrientedBox[1];
                // The box is one unit deep in z, the same depth the bare heap gives dCreateBox.
                model->m_pBoxes[0] = COrientedBox{CVector3(0, 0, 0), CVector3(part.halfX, part.halfY, 0.5f),
                                                  {CVector3(1, 0, 0), CVector3(0, 1, 0), CVector3(0, 0, 1)}};
            } else {
                model->m_nSpheres = 1;
                model->m_pSpheres = new CModelSphere[1];
                model->m_pSpheres[0] = CModelSphere{CVector3(0, 0, 0), part.halfX};
            }
            CMatrix turn;
            turn.SetRotationZ(part.angle);
            CMatrix move;
            move.SetTranslation(part.x, part.y, 0.0f);
            CMatrix placement;
            CMatrix::Multiply(&placement, turn, move);
            // Owners are indexed by part, statics included, so the first dynamic body takes
            // owners[3]; parts past the vector's end get no owner.
            void* owner = i < owners.size() ? owners[i] : nullptr;
            // The first three parts are added as static; Mean later skips bodies flagged
            // m_bStatic.
            CPhysicsBody* body = m_World.AddBody(model.get(), owner, i < kStaticParts ? 1 : 0, &placement, -1, 0);
            body->m_fFriction = kFriction;
            body->m_fBounce = kBounce;
            m_Models.push_back(std::move(model));
        }
    }

    void FixedStep() override {
        m_World.Step(kHalfStep);
        m_World.Step(kHalfStep);
    }
    double MeanHeight() const override {
        return Mean([](dBodyID body) { return static_cast<double>(dBodyGetPosition(body)[1]); });
    }
    double MeanSpeed() const override { return Mean(&Speed); }

private:
    template <typename Measure>
    double Mean(Measure measure) const {
        double sum = 0.0;
        int count = 0;
        // Walks the world's body list and averages over the dynamic bodies only; with none it
        // returns 0.
        for (auto* node = m_World.m_pBodies->m_pHead; node; node = node->m_pNext) {
            if (!node->m_data->m_bStatic) {
                sum += measure(node->m_data->m_Body);
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    }

    // Before the world, which refers to them.
    std::vector<std::unique_ptr<CModel>> m_Models;
    CPhysicsWorld m_World;
};

void BareNearCallback(void* data, dGeomID o1, dGeomID o2);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// Wraps a shape that is in no space in a transform geom that is. Cleanup set to 1 makes destroying
// the holder destroy the shape as well.
dGeomID Held(dSpaceID space, dGeomID shape) {
    dGeomID holder = dCreateGeomTransform(space);
    dGeomTransformSetCleanup(holder, 1);
    dGeomTransformSetGeom(holder, shape);
    return holder;
}
#pragma GCC diagnostic pop

class CBareOdeHeap : public CPhysicsHeap {
public:
    CBareOdeHeap(int bodies, bool bHolders) {
        dInitODE2(0);
        // As the layer's world does: the quick-step solver's row shuffle starts from seed 0.
        dRandSetSeed(0);
        m_World = dWorldCreate();
        m_Space = dHashSpaceCreate(nullptr);
        m_Contacts = dJointGroupCreate(0);
        dWorldSetCFM(m_World, 1e-5);
        dWorldSetERP(m_World, 0.2);
        dWorldSetGravity(m_World, 0.0, -9.81f, 0.0);
        dWorldSetQuickStepNumIterations(m_World, kSolverIterations);
        const std::vector<Part> parts = MakeScene(bodies);
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            const bool bStatic = i < kStaticParts;
            dMass mass;
            dGeomID shape;
            if (part.bBox) {
                // With holders the shape stays out of the space, because the holder is what goes
                // in it and what the near callback receives.
                shape = dCreateBox(bHolders ? nullptr : m_Space, 2.0 * part.halfX, 2.0 * part.halfY, 1.0);
                dMassSetBox(&mass, 1.0, 2.0 * part.halfX, 2.0 * part.halfY, 1.0);
            } else {
                shape = dCreateSphere(bHolders ? nullptr : m_Space, part.halfX);
                dMassSetSphere(&mass, 1.0, part.halfX);
            }
            dGeomID geom = bHolders ? Held(m_Space, shape) : shape;
            dMatrix3 rotation;
            dRFromAxisAndAngle(rotation, 0.0, 0.0, 1.0, part.angle);
            // Category 0 marks the static parts and 1 the dynamic ones, and Touch reads these
            // bits.
            dGeomSetCategoryBits(geom, bStatic ? 0 : 1);
            if (bStatic) {
                // The inner shape is placed: with a holder that has no body, the shape's own
                // position and rotation place it in the world.
                dGeomSetPosition(shape, part.x, part.y, 0.0);
                dGeomSetRotation(shape, rotation);
                continue;
            }
            dBodyID body = dBodyCreate(m_World);
            dBodySetPosition(body, part.x, part.y, 0.0);
            dBodySetRotation(body, rotation);
            dBodySetMass(body, &mass);
            // The body is attached to the holder when there is one, and the inner shape keeps its
            // identity offset.
            dGeomSetBody(geom, body);
            m_Bodies.push_back(body);
        }
    }
    ~CBareOdeHeap() override {
        dJointGroupDestroy(m_Contacts);
        dSpaceDestroy(m_Space);
        dWorldDestroy(m_World);
        // Each heap calls dInitODE2 in its constructor and dCloseODE here, in matching pairs.
        dCloseODE();
    }
    CBareOdeHeap(const CBareOdeHeap&) = delete;
    CBareOdeHeap& operator=(const CBareOdeHeap&) = delete;

    void FixedStep() override {
        for (int half = 0; half < 2; ++half) {
            // Contacts are made, solved in one quick step and then emptied, so each half-step
            // starts with no contact joints.
            dSpaceCollide(m_Space, this, &BareNearCallback);
            dWorldQuickStep(m_World, static_cast<float>(kHalfStep));
            dJointGroupEmpty(m_Contacts);
            for (dBodyID body : m_Bodies) {
                const dReal* p = dBodyGetPosition(body);
                dBodySetPosition(body, p[0], p[1], 0.0);
                // ODE orders quaternions w, x, y, z. Keeping w and z and renormalising leaves only
                // the turn about z: (0.9, 0.1, 0, 0.3) becomes about (0.949, 0, 0, 0.316).
                const dReal* q = dBodyGetQuaternion(body);
                const dReal norm = std::sqrt(q[0] * q[0] + q[3] * q[3]);
                const dQuaternion flat = {q[0] / norm, 0.0, 0.0, q[3] / norm};
                dBodySetQuaternion(body, flat);
                dBodySetAngularVel(body, 0.0, 0.0, dBodyGetAngularVel(body)[2]);
            }
        }
    }
    double MeanHeight() const override {
        double sum = 0.0;
        for (dBodyID body : m_Bodies)
            sum += dBodyGetPosition(body)[1];
        return m_Bodies.empty() ? 0.0 : sum / static_cast<double>(m_Bodies.size());
    }
    double MeanSpeed() const override {
        double sum = 0.0;
        for (dBodyID body : m_Bodies)
            sum += Speed(body);
        return m_Bodies.empty() ? 0.0 : sum / static_cast<double>(m_Bodies.size());
    }

    // The near callback's pair: contacts go into the world's group.
    void Touch(dGeomID o1, dGeomID o2) {
        dBodyID a = dGeomGetBody(o1);
        dBodyID b = dGeomGetBody(o2);
        // Pairs in which neither geom has a body give no contacts. Otherwise the geom with a body
        // is swapped to the front, so a is never null and b is null only for a static part.
        if (!a) {
            if (!b)
                return;
            std::swap(o1, o2);
            std::swap(a, b);
        }
        const unsigned long categoryA = dGeomGetCategoryBits(o1);
        const unsigned long categoryB = dGeomGetCategoryBits(o2);
        // Pairs of category 0 with 0 or 2, and of 2 with 0, are skipped before any collision test.
        if ((categoryA == 0 && (categoryB == 0 || categoryB == 2)) || (categoryA == 2 && categoryB == 0))
            return;
        // At most four contact points per pair. The zeroed array leaves the unset surface fields,
        // motion1 included, at 0.
        dContact contact[4] = {};
        for (dContact& c : contact) {
            c.surface.mode = dContactApprox1 | dContactMotion1 | dContactBounce;
            // The layer's values are floats.
            c.surface.mu = kFriction;
            c.surface.bounce = kBounce;
            c.surface.bounce_vel = 0.01;
        }
        // dCollide writes each contact's geom field, stepping by sizeof(dContact) through the
        // array.
        const int count = dCollide(o1, o2, 4, &contact[0].geom, sizeof(dContact));
        for (int i = 0; i < count; ++i) {
            dJointID joint = dJointCreateContact(m_World, m_Contacts, &contact[i]);
            // A null b attaches the contact to the static world.
            dJointAttach(joint, a, b);
        }
    }

private:
    dWorldID m_World;
    dSpaceID m_Space;
    dJointGroupID m_Contacts;
    std::vector<dBodyID> m_Bodies;  // the dynamic ones
};

void BareNearCallback(void* data, dGeomID o1, dGeomID o2) {
    // data is the heap that FixedStep passes to dSpaceCollide.
    static_cast<CBareOdeHeap*>(data)->Touch(o1, o2);
}

}  // namespace

std::unique_ptr<CPhysicsHeap> MakePhysicsHeap(EHeapKind kind, int bodies) {
    // Out-of-range counts give nullptr, which the benchmark reports as having no heap of that
    // size.
    if (bodies < 1 || bodies > CPhysicsHeap::kMaxBodies)
        return nullptr;
    if (kind == EHeapKind::kLayer)
        return std::make_unique<CLayerHeap>(bodies, &AcceptContact, std::vector<void*>());
    // Both bare kinds share one class; only kBareOdeHeld wraps the shapes in holders.
    return std::make_unique<CBareOdeHeap>(bodies, kind == EHeapKind::kBareOdeHeld);
}

std::unique_ptr<CPhysicsHeap> MakeOwnedPhysicsHeap(int bodies, PhysicsContactHandler handler,
                                                   const std::vector<void*>& owners) {
    if (bodies < 1 || bodies > CPhysicsHeap::kMaxBodies)
        return nullptr;
    // Same body-count limits as above, but with the caller's contact handler and per-part owners.
    return std::make_unique<CLayerHeap>(bodies, handler, owners);
}

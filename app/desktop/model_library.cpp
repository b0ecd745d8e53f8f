// The models: birds of four kinds, award crates, feathers, stones, the weapons, helpers.
#include "desktop/model_library.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace desktop {
namespace {

// Builds the game's models out of primitive shapes and loads them into one vertex buffer. Build
// goes through the model ids in order and BuildInto picks the shapes for each, all added to a
// single MeshBuilder. PartStart notes where each movable part begins, and Build turns those marks
// into vertex ranges with a role and a pivot. Birds share one construction driven by a BirdLook,
// in a near and a far version. Because the builder is shared, a function that sets a transform
// must reset it before the next shape or model.
glm::vec3 Rgb(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

// Colours and proportions of one kind of bird. Colours are 0xRRGGBB: 0x8A8F99 becomes about (0.54,
// 0.56, 0.60). In model space the beak points to +z and up is +y. The defaults for sizes stand
// wherever a look does not set its own.
struct BirdLook {
    unsigned body = 0;
    unsigned belly = 0;
    unsigned head = 0;
    // Zero means the neck takes the head colour, so a pure black band cannot be asked for.
    unsigned neck = 0;  // a band between head and body; 0 for none
    unsigned beak = 0;
    unsigned wing = 0;
    unsigned wingTip = 0;
    unsigned tail = 0;
    glm::vec3 bodyRadii{0.15f, 0.15f, 0.34f};
    float headRadius = 0.11f;
    float beakLength = 0.08f;
    float beakRadius = 0.03f;
    float wingSpan = 0.5f;       // shoulder to tip
    float wingRootChord = 0.3f;
    float wingTipChord = 0.14f;
    float wingSweep = 0.1f;      // how far back the tip sits
    // Zero gives four primaries held close together; a positive value is the number of spread
    // ones, which then all wear the tip colour.
    int fingers = 0;             // separated tip feathers (crows, eagles)
    float tailLength = 0.22f;
    float tailWidth = 0.18f;
    // Besides the feet, this deepens the hook of the beak and changes the eye colour.
    bool talons = false;
    bool far = false;            // the few-faced model for birds seen from afar
};

// Marks part boundaries while shapes are being added. `starts` and `pivots` grow together, so the
// same index describes the same part. Begin must come before the part's first triangle: a part
// owns everything added until the next Begin or the end of the model.
struct PartStart {
    std::vector<std::pair<size_t, PartRole>>& starts;
    std::vector<glm::vec3>& pivots;
    const MeshBuilder& builder;
    void Begin(PartRole role, const glm::vec3& pivot = glm::vec3(0.0f)) {
        // The index counts from the start of the shared builder, not from the start of the model.
        starts.emplace_back(builder.vertices().size(), role);
        pivots.push_back(pivot);
    }
};

// One feather: a vane from its root to its tip, `width` across, with a rounded end; `side`
// points across the vane. Drawn as a strip so a row of them reads as separate feathers.
void FeatherBlade(MeshBuilder& b, const glm::vec3& root, const glm::vec3& tip, const glm::vec3& across, float width,
                  const glm::vec3& color) {
    // `across` has to be of unit length for `width` to be the real width.
    const glm::vec3 half = across * (width * 0.5f);
    // The vane widens from 70% of its width at the root to full width at 80% of the length, then
    // closes to a point.
    const glm::vec3 shoulder = root + (tip - root) * 0.8f;
    b.Quad(root - half * 0.7f, root + half * 0.7f, shoulder + half, shoulder - half, color);
    b.Triangle(shoulder - half, shoulder + half, tip, color);
    // The shaft, a shade darker, slightly proud of the vane.
    const glm::vec3 lift(0.0f, 0.004f, 0.0f);
    // The small lift keeps the shaft out of the vane's plane, where the two would flicker against
    // each other.
    b.Triangle(root + lift - half * 0.08f, root + lift + half * 0.08f, tip + lift, color * 0.72f);
}

// One wing on the given side (-1 left, +1 right) from its shoulder: the arm (coverts over a
// row of secondaries, with a rounded leading edge), and the hand from the wrist (primaries,
// fanned apart into fingers on crows and eagles). The hand is its own part so it can bend
// further than the arm in the beat.
void Wing(MeshBuilder& b, PartStart& parts, const BirdLook& look, const glm::vec3& shoulder, float side) {
    const float span = look.wingSpan;
    const glm::vec3 wing = Rgb(look.wing);
    const glm::vec3 tip = Rgb(look.wingTip);
    // Wing positions are given as distance out from the shoulder, distance along the body (forward
    // positive) and height. `side` mirrors only the first, so both wings share the same numbers.
    auto at = [&](float out, float along, float lift) { return shoulder + glm::vec3(side * out, lift, along); };
    const float rootHalf = look.wingRootChord * 0.5f;
    // The wrist sits halfway along the span, and its front and rear edges are one wristChord
    // apart. For the pigeon: wristOut 0.25, chord 0.225, back 0.045, so front 0.045 and rear
    // -0.18.
    const float wristOut = span * 0.5f;
    const float wristChord = (look.wingRootChord + look.wingTipChord) * 0.5f;
    const float wristBack = look.wingSweep * 0.45f;
    const float wristFront = -wristBack + wristChord * 0.4f;
    const float wristRear = -wristBack - wristChord * 0.6f;
    const float lift = 0.025f;

    // From here to the next Begin the shapes belong to the arm, which turns about the shoulder.
    parts.Begin(side < 0.0f ? PartRole::LeftWing : PartRole::RightWing, shoulder);
    // Leading edge: a rounded bone-and-muscle edge, thicker at the body.
    b.Cone(at(0.0f, rootHalf * 0.7f, 0.0f), at(wristOut, wristFront - 0.01f, lift), 0.035f, 0.018f, wing * 1.06f,
           look.far ? 3 : 5);
    // Coverts over the front of the arm.
    b.Quad(at(0.0f, rootHalf, 0.005f), at(0.0f, -rootHalf * 0.2f, 0.01f), at(wristOut, wristRear * 0.45f + wristFront * 0.55f, lift + 0.01f),
           at(wristOut, wristFront, lift + 0.005f), wing * 1.08f);
    // Secondaries: a row of feathers to the trailing edge, their tips standing out.
    const int kSecondaries = look.far ? 3 : 5;
    // Each feather sits in the middle of its slot: with five, t is 0.1, 0.3, 0.5, 0.7 and 0.9. On
    // the pigeon they are 0.046 apart and 0.0625 wide, so they overlap and leave no gaps.
    for (int f = 0; f < kSecondaries; ++f) {
        const float t0 = static_cast<float>(f) / kSecondaries;
        const float t = (static_cast<float>(f) + 0.5f) / kSecondaries;
        const float out = wristOut * (0.06f + 0.92f * t);
        // Roots start below and behind the front of the coverts, which hide them.
        const float front = rootHalf * 0.3f * (1.0f - t) + (wristFront - 0.03f) * t;
        const float rear = -rootHalf * (1.0f - t) + wristRear * t;
        // Alternating shades keep overlapping feathers apart to the eye; the primaries and the
        // tail use the same device.
        const float shade = (f % 2 == 0) ? 0.94f : 0.86f;
        FeatherBlade(b, at(out, front, lift * t0), at(out - side * 0.0f, rear - 0.035f, lift * t - 0.004f),
                     glm::vec3(1.0f, 0.0f, 0.0f), wristOut / kSecondaries * 1.25f, wing * shade);
    }

    // The pivot is in model coordinates, like the shoulder's, not relative to the arm. It lies on
    // the arm's outer edge, so the hand stays joined there as it bends.
    const glm::vec3 wrist = at(wristOut, -wristBack, lift);
    parts.Begin(side < 0.0f ? PartRole::LeftHand : PartRole::RightHand, wrist);
    // Hand coverts, then the primaries fanning out from the wrist.
    const float handOut = span - wristOut;
    b.Quad(at(wristOut, wristFront, lift), at(wristOut, wristRear * 0.6f, lift),
           at(wristOut + handOut * 0.45f, -look.wingSweep * 0.8f - look.wingTipChord * 0.2f, lift * 0.6f),
           at(wristOut + handOut * 0.45f, -look.wingSweep * 0.7f + look.wingTipChord * 0.35f, lift * 0.6f), wing * 1.02f);
    const int primaries = look.fingers > 0 ? look.fingers : 4;
    // Tip spacing along the body follows from this: from first to last primary the tips cover
    // about 0.16 on a pigeon but about 0.34 on an eagle.
    const float spread = look.fingers > 0 ? 1.0f : 0.45f;  // pointed wings keep their primaries together
    for (int f = 0; f < primaries; ++f) {
        // Runs from 0 at the leading primary to 1 at the last. The check avoids dividing by zero
        // when a look has a single finger.
        const float t = primaries > 1 ? static_cast<float>(f) / static_cast<float>(primaries - 1) : 0.0f;
        // The outermost primary is the longest on a pointed wing, the middle ones on a fingered one.
        const float reach = look.fingers > 0 ? span * (0.93f + 0.09f * std::sin(t * glm::pi<float>()))
                                             : span * (1.0f - 0.12f * t);
        // Roots are spread from the front edge of the wrist to 70% of its rear edge, so the
        // feathers fan out instead of leaving from one point.
        const float root = wristFront * (1.0f - t) + wristRear * 0.7f * t;
        const float tipAlong = -look.wingSweep + look.wingTipChord * (0.35f - (0.35f + 0.7f * spread) * t) -
                               (look.fingers > 0 ? 0.02f : 0.06f) * t;
        const glm::vec3 from = at(wristOut + handOut * 0.15f, root, lift * 0.8f);
        const glm::vec3 to = at(reach, tipAlong, -0.005f * t);
        const glm::vec3 dir = glm::normalize(to - from);
        // Perpendicular to the feather and level, so the vane lies flat. The feather always runs
        // outwards, never straight up, so the cross product has a length to normalize.
        const glm::vec3 across = glm::normalize(glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f)));
        // Fingered wings divide the tip chord among the feathers, giving the eagle 0.3 / 5 * 1.4 =
        // 0.084 each. Pointed wings use a fixed share, 0.09 for the pigeon, and rely on overlap.
        const float width = look.fingers > 0 ? look.wingTipChord / static_cast<float>(primaries) * 1.4f
                                             : look.wingTipChord * 0.6f;
        const float shade = (f % 2 == 0) ? 1.0f : 0.85f;
        // On a pointed wing only the leading primary has the full tip colour; the others are 60%
        // of the way from wing to tip colour.
        FeatherBlade(b, from, to, across, width, (f == 0 || look.fingers > 0 ? tip : glm::mix(wing, tip, 0.6f)) * shade);
    }
}

// The tail: a fan of feathers spreading back from the rump, the outer ones a little lower.
void Tail(MeshBuilder& b, const BirdLook& look, float back) {
    const glm::vec3 tail = Rgb(look.tail);
    const int kFeathers = look.far ? 3 : 5;
    for (int f = 0; f < kFeathers; ++f) {
        // Five feathers give -1, -0.5, 0, 0.5 and 1. The division needs at least two feathers.
        const float t = static_cast<float>(f) / (kFeathers - 1) * 2.0f - 1.0f;  // -1 .. 1 across
        // Roots begin 0.03 ahead of the rump, inside the body, so no gap opens where the tail
        // joins.
        const glm::vec3 root(t * 0.03f, 0.02f - 0.004f * std::abs(t), back + 0.03f);
        // The 0.002 step per feather keeps overlapping vanes out of one plane. The outermost
        // feathers are 8% shorter: 0.202 against 0.22 with the default length.
        const glm::vec3 tip(t * look.tailWidth * 0.5f, -0.01f * std::abs(t) + 0.002f * f, back - look.tailLength * (1.0f - 0.08f * std::abs(t)));
        const glm::vec3 across = glm::normalize(glm::cross(glm::normalize(tip - root), glm::vec3(0.0f, 1.0f, 0.0f)));
        FeatherBlade(b, root, tip, across, look.tailWidth / kFeathers * 1.6f, tail * (f % 2 == 0 ? 1.0f : 0.88f));
    }
}

// Adds one bird in a fixed order: everything that moves with the body first, then the two wings.
// Each wing opens its own parts, so a shape added after them would move with the right hand. The
// result is five parts: the whole body, then arm and hand for the left and the right side.
void Bird(MeshBuilder& b, PartStart& parts, const BirdLook& look) {
    const glm::vec3 r = look.bodyRadii;
    // Seen from afar, rounder shapes of fewer faces.
    const int bands = look.far ? 4 : 0;
    // Takes four faces off for the far model but keeps at least four: 10 becomes 6, 9 becomes 5
    // and 7 becomes 4.
    auto around = [&look](int near) { return look.far ? std::max(4, near - 4) : near; };
    parts.Begin(PartRole::Whole);
    // A full chest tapering to the rump, with a paler belly.
    b.Ellipsoid({0.0f, 0.0f, 0.0f}, r, Rgb(look.body), around(10), bands ? bands : 7);
    if (!look.far) b.Ellipsoid({0.0f, r.y * 0.12f, r.z * 0.35f}, r * glm::vec3(0.95f, 0.92f, 0.6f), Rgb(look.body), 9, 6);
    // The belly is smaller than the body but set lower, so it reaches 1.05 body radii down and
    // shows only underneath. On the pigeon that is 0.168 against 0.16.
    b.Ellipsoid({0.0f, -r.y * 0.25f, 0.04f}, r * glm::vec3(0.86f, 0.8f, 0.8f), Rgb(look.belly), around(9), bands ? 3 : 5);
    b.Cone({0.0f, 0.0f, -r.z * 0.5f}, {0.0f, 0.015f, -r.z * 1.05f}, r.x * 0.7f, r.x * 0.25f, Rgb(look.body), around(7));
    // Neck, beak and eyes are all placed from this point, so moving the head carries them along.
    const glm::vec3 head(0.0f, r.y * 0.7f, r.z + look.headRadius * 0.3f);
    // The neck joins head and body; some kinds wear a band of their own colour there.
    b.Cone({0.0f, r.y * 0.35f, r.z * 0.6f}, head, r.x * 0.75f, look.headRadius * 0.85f, Rgb(look.neck ? look.neck : look.head),
           around(7));
    b.Ellipsoid(head, glm::vec3(look.headRadius * 0.95f, look.headRadius, look.headRadius * 1.08f), Rgb(look.head), around(9),
                bands ? bands : 6);
    // A two-part beak: the upper longer and hooked down a little on birds of prey.
    const glm::vec3 beakRoot = head + glm::vec3(0.0f, -look.headRadius * 0.1f, look.headRadius * 0.85f);
    // The tip drops by 0.9 of the beak's radius on a bird with talons and by 0.3 on the others. A
    // tip radius of zero closes it to a point.
    b.Cone(beakRoot, beakRoot + glm::vec3(0.0f, -look.beakRadius * (look.talons ? 0.9f : 0.3f), look.beakLength), look.beakRadius, 0.0f,
           Rgb(look.beak), look.far ? 4 : 6);
    // Must come before the wings so that the tail belongs to the body part.
    Tail(b, look, -r.z * 0.9f);
    if (look.far) {
        // From afar neither the lower beak, the eyes nor the feet show.
        Wing(b, parts, look, {-r.x * 0.75f, r.y * 0.45f, r.z * 0.2f}, -1.0f);
        Wing(b, parts, look, {r.x * 0.75f, r.y * 0.45f, r.z * 0.2f}, 1.0f);
        return;
    }
    b.Cone(beakRoot + glm::vec3(0.0f, -look.beakRadius * 0.45f, 0.0f),
           beakRoot + glm::vec3(0.0f, -look.beakRadius * 0.6f, look.beakLength * 0.75f), look.beakRadius * 0.7f, 0.0f,
           Rgb(look.beak) * 0.85f, 5);
    // Eyes: a light ring with a dark pupil, on both sides.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 eye = head + glm::vec3(side * look.headRadius * 0.82f, look.headRadius * 0.22f, look.headRadius * 0.38f);
        // Thin sideways and round from the side, so the eye lies against the head like a button.
        b.Ellipsoid(eye, glm::vec3(0.012f, 0.026f, 0.026f), look.talons ? Rgb(0xE8C030) : Rgb(0xD8A040), 6, 4);
        // Shifted outwards by 0.006 with a half-thickness of 0.01, the pupil reaches 0.016 from
        // the eye's centre. The ring reaches 0.012, so the pupil shows in front of it.
        b.Ellipsoid(eye + glm::vec3(side * 0.006f, 0.0f, 0.002f), glm::vec3(0.01f, 0.016f, 0.016f), Rgb(0x0A0A0A), 6, 4);
    }
    // Feet tucked under the belly; an eagle's talons show.
    for (float side : {-1.0f, 1.0f}) {
        if (look.talons) {
            // These reach 1.35 body radii down, past the belly's 1.05, which is why they show. The
            // feet of other birds trail backwards and end at 1.0.
            b.Cone({side * 0.06f, -r.y * 0.8f, 0.05f}, {side * 0.06f, -r.y * 1.35f, 0.1f}, 0.025f, 0.0f, Rgb(0xE3B23C), 4);
        } else {
            b.Cone({side * 0.04f, -r.y * 0.85f, -0.02f}, {side * 0.04f, -r.y * 1.0f, -0.12f}, 0.015f, 0.005f, Rgb(0xB05A4A), 4);
        }
    }
    const glm::vec3 shoulderLeft(-r.x * 0.75f, r.y * 0.45f, r.z * 0.2f);
    const glm::vec3 shoulderRight(r.x * 0.75f, r.y * 0.45f, r.z * 0.2f);
    // The wings come last because the feet and eyes above must still fall into the body's range.
    Wing(b, parts, look, shoulderLeft, -1.0f);
    Wing(b, parts, look, shoulderRight, 1.0f);
}

// The only look with a neck band. Wing sweep, beak radius and tail size stay at the defaults.
BirdLook PigeonLook() {
    BirdLook l;
    l.body = 0x8A8F99; l.belly = 0xA3A8B2; l.head = 0x737885; l.neck = 0x4F8070; l.beak = 0x3A3434;
    l.wing = 0x9CA1AC; l.wingTip = 0x4B4E57; l.tail = 0x6B6F79;
    l.bodyRadii = {0.16f, 0.16f, 0.32f}; l.headRadius = 0.11f; l.beakLength = 0.06f;
    l.wingSpan = 0.5f; l.wingRootChord = 0.3f; l.wingTipChord = 0.15f;
    return l;
}

// Four fingers switch the wing to spread primaries, all in the tip colour.
BirdLook CrowLook() {
    BirdLook l;
    l.body = 0x17171B; l.belly = 0x202026; l.head = 0x111114; l.beak = 0x2A2A2E;
    l.wing = 0x1B1B20; l.wingTip = 0x0E0E11; l.tail = 0x141418;
    l.bodyRadii = {0.13f, 0.13f, 0.34f}; l.headRadius = 0.1f; l.beakLength = 0.15f; l.beakRadius = 0.04f;
    l.wingSpan = 0.58f; l.wingRootChord = 0.32f; l.wingTipChord = 0.2f; l.fingers = 4;
    l.tailLength = 0.26f; l.tailWidth = 0.2f;
    return l;
}

// A long, narrow wing swept further back. Having no fingers, it carries the dark tip at full
// strength on the leading primary alone.
BirdLook SeagullLook() {
    BirdLook l;
    l.body = 0xF4F4F2; l.belly = 0xFFFFFF; l.head = 0xF8F8F6; l.beak = 0xF0C030;
    l.wing = 0xB9C2CC; l.wingTip = 0x121214; l.tail = 0xF0F0EE;
    l.bodyRadii = {0.14f, 0.14f, 0.35f}; l.headRadius = 0.1f; l.beakLength = 0.11f;
    l.wingSpan = 0.78f; l.wingRootChord = 0.26f; l.wingTipChord = 0.1f; l.wingSweep = 0.16f;
    return l;
}

// Five fingers on a broad wing tip, and talons, which also bring the hooked beak and the yellow
// eye ring.
BirdLook EagleLook() {
    BirdLook l;
    l.body = 0x5C3A1C; l.belly = 0x6B4524; l.head = 0xF1EDE3; l.beak = 0xE8B628;
    l.wing = 0x4B2E15; l.wingTip = 0x26180B; l.tail = 0xEDE8DC;
    l.bodyRadii = {0.17f, 0.17f, 0.36f}; l.headRadius = 0.12f; l.beakLength = 0.12f; l.beakRadius = 0.045f;
    l.wingSpan = 0.85f; l.wingRootChord = 0.4f; l.wingTipChord = 0.3f; l.wingSweep = 0.05f; l.fingers = 5;
    l.tailLength = 0.24f; l.tailWidth = 0.26f; l.talons = true;
    return l;
}

// A decoration on each of the four side faces of a unit crate: drawn for the +z face and
// turned round for the others.
template <class Draw>
void OnSides(MeshBuilder& b, Draw draw) {
    // Quarter turns about the vertical axis. `draw` must not set a transform of its own, as that
    // would replace the turn rather than add to it. Afterwards the builder is back at identity,
    // whatever was set before.
    for (int i = 0; i < 4; ++i) {
        b.SetTransform(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>() * static_cast<float>(i), glm::vec3(0, 1, 0)));
        draw();
    }
    b.ResetTransform();
}

// A flat fan in the xy plane at the centre's z; more segments give a rounder edge.
void Disc(MeshBuilder& b, const glm::vec3& center, float radius, const glm::vec3& color, int segments = 12) {
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        b.Triangle(center, center + glm::vec3(std::cos(a1), std::sin(a1), 0.0f) * radius,
                   center + glm::vec3(std::cos(a0), std::sin(a0), 0.0f) * radius, color);
    }
}

// The body's faces lie at 0.48 and the frame's outer faces at 0.46 + 0.05 = 0.51. Decorations at
// 0.49 therefore sit clear of the body and are still framed by the beams.
void Crate(MeshBuilder& b, unsigned body, unsigned frame) {
    b.Box({0, 0, 0}, glm::vec3(0.96f), Rgb(body));
    // Frame along the twelve edges.
    const glm::vec3 f = Rgb(frame);
    for (float x : {-0.46f, 0.46f}) {
        for (float y : {-0.46f, 0.46f}) b.Box({x, y, 0.0f}, {0.1f, 0.1f, 1.0f}, f);
    }
    for (float x : {-0.46f, 0.46f}) {
        for (float z : {-0.46f, 0.46f}) b.Box({x, 0.0f, z}, {0.1f, 1.0f, 0.1f}, f);
    }
    for (float y : {-0.46f, 0.46f}) {
        for (float z : {-0.46f, 0.46f}) b.Box({0.0f, y, z}, {1.0f, 0.1f, 0.1f}, f);
    }
}

void TimeBox(MeshBuilder& b) {
    Crate(b, 0x2E6FE0, 0x1B3F86);
    OnSides(b, [&] {
        // The dial lies at 0.49 and the hands reach 0.50, so they stand in front of it.
        Disc(b, {0.0f, 0.0f, 0.49f}, 0.3f, Rgb(0xF7F7F2), 14);
        b.Box({0.0f, 0.08f, 0.495f}, {0.05f, 0.2f, 0.01f}, Rgb(0x202020));
        b.Box({0.07f, 0.0f, 0.495f}, {0.16f, 0.05f, 0.01f}, Rgb(0x202020));
    });
    // Clock on top too, so it reads from below as well as from the side.
    b.SetTransform(glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    // The quarter turn about x carries +z to +y, so the disc lands on the lid at height 0.49. This
    // face has no hands.
    Disc(b, {0.0f, 0.0f, 0.49f}, 0.3f, Rgb(0xF7F7F2), 14);
    b.ResetTransform();
}

// Ten slices round the centre, starting straight up. Corners alternate between outer and inner
// radius, and each slice ends on the radius where the next begins, so the outline closes into five
// points.
void Star(MeshBuilder& b, const glm::vec3& center, float outer, float inner, const glm::vec3& color) {
    for (int i = 0; i < 10; ++i) {
        const float a0 = glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i) / 10.0f;
        const float a1 = glm::half_pi<float>() + glm::two_pi<float>() * static_cast<float>(i + 1) / 10.0f;
        const float r0 = i % 2 == 0 ? outer : inner;
        const float r1 = i % 2 == 0 ? inner : outer;
        b.Triangle(center, center + glm::vec3(std::cos(a1) * r1, std::sin(a1) * r1, 0.0f),
                   center + glm::vec3(std::cos(a0) * r0, std::sin(a0) * r0, 0.0f), color);
    }
}

void ScoreBox(MeshBuilder& b) {
    Crate(b, 0xF2B632, 0xB07A12);
    OnSides(b, [&] { Star(b, {0.0f, 0.0f, 0.49f}, 0.33f, 0.14f, Rgb(0xFFFFFF)); });
}

void ExplosionBox(MeshBuilder& b) {
    Crate(b, 0xC7281C, 0x3A0A08);
    OnSides(b, [&] {
        // Hazard band and a bomb.
        for (int i = 0; i < 5; ++i) {
            // Stripes start at -0.4, -0.2, 0, 0.2 and 0.4. Each is 0.1 wide, leaving gaps of 0.1,
            // and leans 0.06 to the right at the top.
            const float x = -0.4f + 0.2f * static_cast<float>(i);
            b.Quad({x, -0.36f, 0.49f}, {x + 0.1f, -0.36f, 0.49f}, {x + 0.16f, -0.24f, 0.49f}, {x + 0.06f, -0.24f, 0.49f},
                   Rgb(0xF5D020));
        }
        Disc(b, {0.0f, 0.08f, 0.49f}, 0.2f, Rgb(0x161616), 12);
        b.Box({0.12f, 0.28f, 0.495f}, {0.05f, 0.12f, 0.01f}, Rgb(0xF5A020));
    });
    // Added outside OnSides because it sits once on the lid. Its lowest point, 0.58 - 0.14 = 0.44,
    // is sunk below the body's top at 0.48, so it does not seem to float.
    b.Ellipsoid({0.0f, 0.58f, 0.0f}, glm::vec3(0.14f), Rgb(0x161616), 8, 4);
    b.Cone({0.0f, 0.7f, 0.0f}, {0.04f, 0.82f, 0.02f}, 0.02f, 0.0f, Rgb(0xE0A030), 4);
}

void Feather(MeshBuilder& b) {
    const glm::vec3 vane(1.0f);
    // A flat diamond one unit long along z, widest at z = 0.1. The shaft's box rises from the
    // vane's plane to 0.01 above it.
    b.Quad({0.0f, 0.0f, 0.5f}, {0.13f, 0.0f, 0.1f}, {0.0f, 0.0f, -0.5f}, {-0.13f, 0.0f, 0.1f}, vane);
    b.Box({0.0f, 0.005f, 0.0f}, {0.02f, 0.01f, 1.0f}, vane * 0.75f);
}

// Expects the whole-model part to be open already: the wooden frame goes into it before the pouch
// part begins.
void Slingshot(MeshBuilder& b, PartStart& parts) {
    const glm::vec3 wood = Rgb(0x8A5A2B);
    const glm::vec3 dark = Rgb(0x5E3A17);
    b.Cone({0.0f, -0.5f, 0.1f}, {0.0f, -0.05f, 0.1f}, 0.07f, 0.06f, wood, 6);
    b.Cone({0.0f, -0.05f, 0.1f}, {-0.22f, 0.45f, 0.12f}, 0.06f, 0.045f, wood, 6);
    b.Cone({0.0f, -0.05f, 0.1f}, {0.22f, 0.45f, 0.12f}, 0.06f, 0.045f, wood, 6);
    b.Box({0.0f, -0.38f, 0.1f}, {0.16f, 0.18f, 0.16f}, dark);
    // Rubber bands to the pouch pulled back towards the player: their own part, stretched back
    // from the prongs while the slingshot is drawn.
    parts.Begin(PartRole::Pouch, glm::vec3(0.0f, 0.0f, 0.12f));
    const glm::vec3 band = Rgb(0x3B2A20);
    const glm::vec3 pouch(0.0f, 0.32f, -0.45f);
    for (float side : {-1.0f, 1.0f}) {
        // The bands are tied at z = 0.12, the same depth as the part's pivot. Stretching the part
        // along z about that pivot leaves these ends on the prongs and moves only the pouch.
        const glm::vec3 tip(side * 0.22f, 0.45f, 0.12f);
        b.Quad(tip, tip + glm::vec3(0.0f, -0.05f, 0.0f), pouch + glm::vec3(side * 0.05f, -0.05f, 0.0f),
               pouch + glm::vec3(side * 0.05f, 0.0f, 0.0f), band);
    }
    b.Box(pouch + glm::vec3(0.0f, -0.02f, 0.0f), {0.14f, 0.08f, 0.06f}, Rgb(0x4A3222));
}

void Colt(MeshBuilder& b) {
    const glm::vec3 steel = Rgb(0x2E3036);
    b.Box({0.0f, 0.12f, 0.05f}, {0.16f, 0.2f, 0.9f}, steel);
    b.Box({0.0f, 0.12f, 0.5f}, {0.1f, 0.1f, 0.08f}, Rgb(0x16171A));
    // The turn is about the model's origin, not the box's centre, so it also moves the grip: its
    // centre goes from (y, z) = (-0.2, -0.22) to about (-0.126, -0.269). Changing the angle means
    // checking the position too.
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.3f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, -0.2f, -0.22f}, {0.14f, 0.5f, 0.22f}, Rgb(0x5B3A22));
    b.ResetTransform();
    b.Box({0.0f, -0.06f, 0.05f}, {0.05f, 0.12f, 0.2f}, steel * 0.8f);
    b.Box({0.0f, 0.25f, 0.42f}, {0.03f, 0.05f, 0.04f}, steel);
}

void Shotgun(MeshBuilder& b) {
    const glm::vec3 steel = Rgb(0x34373D);
    const glm::vec3 wood = Rgb(0x7A4A24);
    // The offset equals the radius, so the two barrels lie side by side. With a tip radius above
    // zero, Cone makes straight tubes with closed ends.
    for (float side : {-0.045f, 0.045f}) b.Cone({side, 0.08f, -0.05f}, {side, 0.08f, 0.5f}, 0.045f, 0.045f, steel, 7);
    b.Box({0.0f, 0.05f, -0.1f}, {0.14f, 0.16f, 0.18f}, steel * 0.8f);
    b.Box({0.0f, 0.0f, 0.18f}, {0.13f, 0.08f, 0.26f}, wood);
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.22f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, -0.02f, -0.36f}, {0.12f, 0.16f, 0.34f}, wood);
    b.ResetTransform();
}

// Straight pieces are added first under the identity transform, the tilted ones after.
// Neighbouring boxes overlap a little along z, such as the receiver ending at 0.16 and the
// fore-end starting at 0.15, so no gap shows.
void Ak47(MeshBuilder& b) {
    const glm::vec3 steel = Rgb(0x2B2C30);
    const glm::vec3 wood = Rgb(0x9A4E20);
    b.Box({0.0f, 0.06f, -0.02f}, {0.1f, 0.14f, 0.36f}, steel);
    b.Box({0.0f, 0.04f, 0.24f}, {0.1f, 0.1f, 0.18f}, wood);
    b.Cone({0.0f, 0.08f, 0.3f}, {0.0f, 0.08f, 0.5f}, 0.02f, 0.02f, steel, 6);
    b.Box({0.0f, 0.16f, 0.46f}, {0.02f, 0.06f, 0.02f}, steel);
    b.Box({0.0f, 0.15f, 0.1f}, {0.06f, 0.03f, 0.24f}, steel * 1.2f);
    // The curved magazine in two pieces.
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.25f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, -0.1f, 0.06f}, {0.07f, 0.18f, 0.09f}, Rgb(0x3A2A1E));
    // Each SetTransform replaces the one before instead of adding to it. The lower piece is tilted
    // 0.6 in total, which is 0.35 more than the upper one, and that makes the bend.
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.6f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, -0.2f, 0.02f}, {0.07f, 0.12f, 0.09f}, Rgb(0x3A2A1E));
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.35f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, -0.1f, -0.12f}, {0.07f, 0.16f, 0.07f}, wood);
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.12f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, 0.0f, -0.36f}, {0.09f, 0.13f, 0.3f}, wood);
    b.ResetTransform();
}

void M4(MeshBuilder& b) {
    const glm::vec3 black = Rgb(0x1E1F23);
    b.Box({0.0f, 0.06f, -0.02f}, {0.1f, 0.15f, 0.36f}, black);
    b.Box({0.0f, 0.07f, 0.26f}, {0.11f, 0.11f, 0.2f}, black * 1.3f);
    b.Cone({0.0f, 0.08f, 0.36f}, {0.0f, 0.08f, 0.5f}, 0.018f, 0.018f, black, 6);
    b.Box({0.0f, 0.18f, 0.44f}, {0.025f, 0.09f, 0.025f}, black);
    b.Box({0.0f, 0.19f, -0.02f}, {0.04f, 0.07f, 0.2f}, black);  // carry handle
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.12f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, -0.12f, 0.06f}, {0.07f, 0.2f, 0.09f}, Rgb(0x2C2D31));
    b.SetTransform(glm::rotate(glm::mat4(1.0f), 0.35f, glm::vec3(1, 0, 0)));
    b.Box({0.0f, -0.1f, -0.12f}, {0.07f, 0.16f, 0.07f}, black);
    // The shoulder stock below is straight, so the tilt of the grip has to be cleared first.
    b.ResetTransform();
    b.Box({0.0f, 0.06f, -0.3f}, {0.05f, 0.05f, 0.22f}, black);
    b.Box({0.0f, 0.02f, -0.42f}, {0.09f, 0.14f, 0.14f}, black * 1.2f);
}

void Flash(MeshBuilder& b) {
    const glm::vec3 hot(1.0f, 0.85f, 0.35f);
    // Six blades 60 degrees apart share a point at the back. Each runs out to radius 0.5, with its
    // third corner about 29 degrees further round at radius 0.15, so gaps remain between the
    // blades.
    for (int i = 0; i < 6; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
        const glm::vec3 out(std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0.2f);
        b.Triangle({0.0f, 0.0f, -0.2f}, out, {std::cos(a + 0.5f) * 0.15f, std::sin(a + 0.5f) * 0.15f, 0.0f}, hot);
    }
    b.Cone({0.0f, 0.0f, -0.2f}, {0.0f, 0.0f, 0.5f}, 0.2f, 0.0f, hot, 6);
}

// Works on a copy and changes only the level of detail, so the near and far birds keep the same
// colours and proportions.
BirdLook FromAfar(BirdLook look) {
    look.far = true;
    return look;
}

}  // namespace

// Ids without a far version come back unchanged, and so do the far ids themselves, so applying it
// twice does no harm.
ModelId FarModelOf(ModelId id) {
    switch (id) {
        case ModelId::Pigeon: return ModelId::PigeonFar;
        case ModelId::Crow: return ModelId::CrowFar;
        case ModelId::Seagull: return ModelId::SeagullFar;
        case ModelId::Eagle: return ModelId::EagleFar;
        default: return id;
    }
}

void ModelLibrary::BuildInto(ModelId id, MeshBuilder& b, std::vector<std::pair<size_t, PartRole>>& starts,
                             std::vector<glm::vec3>& pivots) {
    PartStart parts{starts, pivots, b};
    // Birds are handled first and return, because Bird opens its own whole-body part. Opening one
    // here as well would leave an empty part in front of it.
    switch (id) {
        case ModelId::Pigeon: Bird(b, parts, PigeonLook()); return;
        case ModelId::Crow: Bird(b, parts, CrowLook()); return;
        case ModelId::Seagull: Bird(b, parts, SeagullLook()); return;
        case ModelId::Eagle: Bird(b, parts, EagleLook()); return;
        case ModelId::PigeonFar: Bird(b, parts, FromAfar(PigeonLook())); return;
        case ModelId::CrowFar: Bird(b, parts, FromAfar(CrowLook())); return;
        case ModelId::SeagullFar: Bird(b, parts, FromAfar(SeagullLook())); return;
        case ModelId::EagleFar: Bird(b, parts, FromAfar(EagleLook())); return;
        default: break;
    }
    // Every other model starts with this part; only the slingshot opens a second. An id with no
    // case below ends up with one part of zero vertices.
    parts.Begin(PartRole::Whole);
    switch (id) {
        case ModelId::Sphere: b.Ellipsoid({0, 0, 0}, glm::vec3(0.5f), glm::vec3(1.0f), 10, 6); break;
        case ModelId::Box: b.Box({0, 0, 0}, glm::vec3(1.0f), glm::vec3(1.0f)); break;
        case ModelId::TimeBox: TimeBox(b); break;
        case ModelId::ExplosionBox: ExplosionBox(b); break;
        case ModelId::ScoreBox: ScoreBox(b); break;
        case ModelId::Feather: Feather(b); break;
        // The fixed seed gives the same stone on each run.
        case ModelId::Stone: b.Rock({0, 0, 0}, 0.5f, Rgb(0x807C75), 7u); break;
        case ModelId::Slingshot: Slingshot(b, parts); break;
        case ModelId::Colt: Colt(b); break;
        case ModelId::Shotgun: Shotgun(b); break;
        case ModelId::Ak47: Ak47(b); break;
        case ModelId::M4: M4(b); break;
        case ModelId::Cross:
            b.Box({0, 0, 0}, {1.0f, 0.08f, 0.08f}, glm::vec3(1.0f));
            b.Box({0, 0, 0}, {0.08f, 1.0f, 0.08f}, glm::vec3(1.0f));
            b.Box({0, 0, 0}, {0.08f, 0.08f, 1.0f}, glm::vec3(1.0f));
            break;
        case ModelId::Flash: Flash(b); break;
        default: break;
    }
}

// A handle of zero means Build never made the object. The GL context that owns the objects must
// still be current here.
ModelLibrary::~ModelLibrary() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Needs a current GL context and a single call per library: parts are appended to the models, and
// the stored buffer and array names are overwritten.
void ModelLibrary::Build() {
    MeshBuilder builder;
    for (size_t i = 0; i < models_.size(); ++i) {
        std::vector<std::pair<size_t, PartRole>> starts;
        std::vector<glm::vec3> pivots;
        // The position in `models_` is the numeric value of the id, so the array and the enum have
        // to stay in step.
        BuildInto(static_cast<ModelId>(i), builder, starts, pivots);
        Model& model = models_[i];
        for (size_t p = 0; p < starts.size(); ++p) {
            // A part ends where the next begins; the last one ends at the builder's size, read
            // before the next model adds to it. If the slingshot starts at vertex n, its frame is
            // (n, 252) and its pouch is (n + 252, 48).
            const size_t end = p + 1 < starts.size() ? starts[p + 1].first : builder.vertices().size();
            ModelPart part;
            part.first = static_cast<GLint>(starts[p].first);
            part.count = static_cast<GLsizei>(end - starts[p].first);
            part.role = starts[p].second;
            part.pivot = pivots[p];
            model.parts.push_back(part);
        }
    }
    vertexCount_ = builder.vertices().size();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The array object must be bound before the attribute calls below, since it is what remembers
    // them.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(builder.vertices().size() * sizeof(MeshVertex)),
                 builder.vertices().data(), GL_STATIC_DRAW);
    // Locations 0, 1 and 2 are position, normal and colour; a shader drawing these models has to
    // use the same numbers.
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // The last argument is a byte offset into the buffer bound at this moment, not a real pointer.
    // Using offsetof and sizeof keeps the layout right if MeshVertex changes.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // Unbinding keeps later vertex setup elsewhere from altering this array object.
    glBindVertexArray(0);
    // A copy stays in main memory, as the builder goes away when this function returns. Part
    // ranges index it just as they index the GPU buffer.
    vertices_ = builder.vertices();
}

}  // namespace desktop

#pragma once

class btCapsuleShape;
class btCollisionObject;
class btVector3;

namespace engine {

// Whether an upright capsule swept in a straight line from `from` to `to` (its centre) stays
// clear of a box obstacle all the way by a centimetre, ten times the distance within which
// Bullet's sweep reports a hit: then that sweep is sure to miss and need not be made. False for
// anything but a box, and whenever it cannot tell.
bool SweepClearsBox(const btCapsuleShape& capsule, const btVector3& from, const btVector3& to,
                    const btCollisionObject& object);

}  // namespace engine

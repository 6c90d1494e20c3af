/*
 * Converts vectors, rotations and poses between the engine's types and Bullet's, component by
 * component.
 */
#pragma once
// Conversions between the engine's vectors and Bullet's.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Quaternion.hpp"

namespace engine::btconv {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// Normalised on the way back, so rounding drift in Bullet's value does not reach engine rotations.
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion::Normalize({q.x(), q.y(), q.z(), q.w()}); }
// btTransform takes the rotation first, then the position.
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace engine::btconv

#pragma once

// Whether the desktop composites windows, so a window may be partly transparent (a soft shadow
// around a popup) instead of showing black where it is see-through.
namespace WindowCompositing {

bool isActive();

} // namespace WindowCompositing

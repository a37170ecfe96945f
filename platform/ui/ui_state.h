// The UI's process-wide state (screen size and safe area, GUI styles and matrix, pointers) has
// this one reset point for tests. Registrations (component types, bound methods) stay.
#pragma once

namespace platform {

void ResetUiState();

}  // namespace platform

// Shared set-up of the dialog model tests: hand-built records, the fake
// window system, and the module variant put back after a test.
#pragma once

#include "core/module_variant.h"
#include "tests/core/core_fixture.h"
#include "tests/ui/fake_dialog_seam.h"
#include "ui/main_dialog_model.h"

struct VariantScope {
  explicit VariantScope(ModuleVariant variant) { SetModuleVariant(variant); }
  ~VariantScope() { SetModuleVariant(ModuleVariant64); }
};

// The dialog opened on records without a host preview.
struct OpenDialog : CoreFixture {
  void* dialog = FakeDialogWindow();
  OpenDialog() {
    ResetFake();
    OnInitDialog(dialog, &globals);
  }
};

// lParam of a mouse message at (x, y).
inline intptr_t MousePoint(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

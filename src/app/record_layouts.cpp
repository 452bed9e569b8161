/*
 * Gathers the register layouts first and then adds the stored-test layouts, returning one
 * collection.
 */
#include "app/record_layouts.h"

#include "registers/register_layouts.h"
#include "stored_tests/stored_test_layouts.h"

namespace kinovar {

browse_form::RecordLayouts recordLayouts() {
  browse_form::RecordLayouts all = registers::registerLayouts();
  all.add(stored_tests::storedTestLayouts());
  return all;
}

}  // namespace kinovar

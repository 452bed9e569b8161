/*
 * Each WorkProgress becomes its thread's current one until destroyed, then restores the outer one.
 */
#include "core/work_progress.h"

namespace kinovar {

thread_local WorkProgress* WorkProgress::current_ = nullptr;

WorkProgress::WorkProgress() : outer_(current_) { current_ = this; }

WorkProgress::~WorkProgress() { current_ = outer_; }

}  // namespace kinovar

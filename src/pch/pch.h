// Headers that nearly every window library uses; compiled once and reused by all of them.
#pragma once
#include "pch/pch_core.h"

#include <QtWidgets/QWidget>

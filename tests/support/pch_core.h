#pragma once
#include "pch/pch_core.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "support/qt_printers.h"

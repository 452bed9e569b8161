#pragma once
#include "pch/pch.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "support/qt_printers.h"

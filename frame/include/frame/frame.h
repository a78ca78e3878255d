// The display frame that every display program carries.
#pragma once

#include "frame/common.h"
#include "frame/events.h"
#include "frame/glyphdraw.h"
#include "frame/graphics.h"
#include "frame/text.h"

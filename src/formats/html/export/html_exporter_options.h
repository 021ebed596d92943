// The switches of one HTML save (the page's form, where CSS and pictures go, the encoding, how
// notes, tabs and fonts are written) are the HTML exporter options of the format layer; the
// writer's files include them from here.
#pragma once

#include "formats/core/importer_options.h"

// Test helpers for the save root: the two scenarios the runtime peer also builds, and a text
// dump of every member in the peer's exact format.
#pragma once

#include <string>

#include "core/save_data_object.h"

SaveDataObject RichSave();
SaveDataObject SparseSave();
std::string DumpSave(const SaveDataObject& s);

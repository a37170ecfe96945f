// The save root as an MS-NRBF object graph: the game's classes in library "Assembly-Gamelore",
// maps as the runtime's generic hash map, enumerations inline. Reading checks every member's
// type and fails on a mismatch; missing members keep their zero value, unknown ones are ignored.
#pragma once

#include <string>

#include "core/save_data_object.h"
#include "platform/nrbf/graph.h"

// The display name of the game's library.
inline constexpr const char* kGameLibrary = "Assembly-Gamelore, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

platform::nrbf::Graph ToStreamGraph(const SaveDataObject& root);
// Fills root from the graph's root; false with the reason when the graph is not a save root.
bool FromStreamGraph(const platform::nrbf::Graph& graph, SaveDataObject& root, std::string& error);

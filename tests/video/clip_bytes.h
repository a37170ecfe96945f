// Ogg files for the clip tests: a committed clip's bytes, and a stream written again from
// packets (to put a damaged frame inside a well-formed file).
#pragma once

#include <string>
#include <vector>

#include "platform/video/video_clip.h"

namespace videotest {

// The bytes of a file under the assets folder ("Video/Skill01.ogv").
std::string AssetBytes(const std::string& relative);

// One Theora stream in Ogg pages: the headers on pages of their own, then the frames.
std::string WriteOgg(const std::vector<platform::VideoClip::Packet>& headers,
                     const std::vector<platform::VideoClip::Packet>& frames);

}  // namespace videotest

// The GIF pieces of the gallery pages' image frames, as stored in the plug-in.
#pragma once

#include <cstdint>

struct FrameGif {
  const char* name;  // the file name in the web_images folder
  const uint8_t* bytes;
  int32_t size;
};

constexpr int kFrameGifCount = 4;
// 0 top.gif (94 x 2), 1 left.gif (3 x 88), 2 right.gif (3 x 88), 3 bottom.gif
// (94 x 5); null for any other index.
const FrameGif* GetFrameGif(int index);

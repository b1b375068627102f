// advanceState's work: commit the previous out buffer into the result under
// the selection mask, then deliver the requested in, out and mask
// rectangles, sub-sampled by the input and mask rates and padded past the
// image as the plug-in asked.
#include <cstring>

#include "host/host_session.h"

namespace {

// One tile may take at most 1 GiB; a larger request fails with memFullErr.
constexpr int64_t kMaxTileBytes = 1ll << 30;

// A plane source: the document's samples or the selection mask.
struct PlaneSource {
  const uint8_t* samples;
  int32_t width;
  int32_t height;
  int32_t planes;
  int32_t sampleBytes;
};

bool IsEmpty(const Rect& r) { return r.bottom <= r.top || r.right <= r.left; }

// floor(v * rate / 65536): the image coordinate of a sub-sampled one.
int32_t SampledCoordinate(int32_t v, Fixed rate) {
  // The rate is 16.16 fixed point, and a rate of zero or below counts as 1.0. The division rounds
  // toward negative infinity: v = 3 at rate 0x20000 gives 6, v = 5 at 0x8000 gives 2, and v = -1
  // at 0x8000 gives -1.
  int64_t product = static_cast<int64_t>(v) * (rate > 0 ? rate : 0x10000);
  return static_cast<int32_t>(product >= 0 ? product / 65536 : -((-product + 65535) / 65536));
}

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// A padding byte value at the sample size of the source.
void PaddingSample(int16_t padding, int32_t sampleBytes, uint8_t* out) {
  // A padding value outside 0..255 pads with 0. A 16-bit sample uses the value scaled by
  // Scale8To16, and any other sample size is written as the float v / 255.
  uint8_t v = padding >= 0 && padding <= 255 ? static_cast<uint8_t>(padding) : 0;
  if (sampleBytes == 1) {
    out[0] = v;
  } else if (sampleBytes == 2) {
    uint16_t s = Scale8To16(v);
    std::memcpy(out, &s, 2);
  } else {
    float f = v / 255.0f;
    std::memcpy(out, &f, 4);
  }
}

// The FilterRecord is packed: its pointer fields are set from the tile's
// results, never bound to references.
struct Tile {
  void* data = nullptr;
  int32_t rowBytes = 0;
};

OSErr FillTile(const PlaneSource& src, const Rect& rect, int16_t loPlane, int16_t hiPlane, Fixed rate, int16_t padding,
               std::vector<uint8_t>& buffer, Tile& tile) {
  tile = Tile{};
  // An empty rectangle succeeds with a null tile, so the record's data pointer for it becomes
  // null.
  if (IsEmpty(rect)) return noErr;
  if (loPlane < 0 || hiPlane >= src.planes || loPlane > hiPlane) return filterBadParameters;
  int32_t width = rect.right - rect.left;
  int32_t height = rect.bottom - rect.top;
  int32_t planes = hiPlane - loPlane + 1;
  int64_t bytes = static_cast<int64_t>(width) * height * planes * src.sampleBytes;
  if (bytes > kMaxTileBytes) return memFullErr;
  // Only the sampled corners are tested. For a rectangle with left 0 and right 4 at rate 0x20000
  // over an image 5 wide, right - 1 = 3 samples column 6, which is outside; only
  // plugInWantsErrorOnBoundsException turns that into an error.
  bool outside = SampledCoordinate(rect.top, rate) < 0 || SampledCoordinate(rect.left, rate) < 0 ||
                 SampledCoordinate(rect.bottom - 1, rate) >= src.height ||
                 SampledCoordinate(rect.right - 1, rate) >= src.width;
  if (outside && padding == plugInWantsErrorOnBoundsException) return paramErr;
  buffer.assign(static_cast<size_t>(bytes), 0);
  int32_t rowBytes = width * planes * src.sampleBytes;
  uint8_t pad[4];
  PaddingSample(padding, src.sampleBytes, pad);
  for (int32_t y = 0; y < height; ++y) {
    int32_t sy = SampledCoordinate(rect.top + y, rate);
    for (int32_t x = 0; x < width; ++x) {
      int32_t sx = SampledCoordinate(rect.left + x, rate);
      uint8_t* out = &buffer[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x) * planes * src.sampleBytes];
      bool inside = sy >= 0 && sy < src.height && sx >= 0 && sx < src.width;
      // Edge replication falls through to the clamped read below. plugInDoesNotWantPadding keeps
      // the zeroes from assign, and every other mode writes the padding sample into each plane.
      if (!inside && padding != plugInWantsEdgeReplication) {
        if (padding == plugInDoesNotWantPadding) continue;  // left zero
        for (int32_t p = 0; p < planes; ++p) std::memcpy(out + p * src.sampleBytes, pad, src.sampleBytes);
        continue;
      }
      int32_t row = Clamp(sy, 0, src.height - 1);
      int32_t column = Clamp(sx, 0, src.width - 1);
      const uint8_t* in =
          src.samples + ((static_cast<size_t>(row) * src.width + column) * src.planes + loPlane) * src.sampleBytes;
      std::memcpy(out, in, static_cast<size_t>(planes) * src.sampleBytes);
    }
  }
  // The tile points into buffer, so it stays valid only until that vector is refilled.
  tile = Tile{buffer.data(), rowBytes};
  return noErr;
}

PlaneSource ImageSource(const HostImage& image) {
  return {image.samples.data(), image.width, image.height, image.planes, SampleBytes(image)};
}

// (out * m + orig * (255 - m)) / 255, rounded, per sample.
void BlendSample(uint8_t* result, const uint8_t* out, const uint8_t* orig, uint32_t m, int32_t sampleBytes) {
  // A mask value of 255 gives the out sample and 0 the original. For 8 bits, out 200, original 100
  // and m = 128 give (25600 + 12700 + 127) / 255 = 150. 16-bit samples use the same 8-bit weights.
  if (sampleBytes == 1) {
    *result = static_cast<uint8_t>((*out * m + *orig * (255 - m) + 127) / 255);
  } else if (sampleBytes == 2) {
    uint16_t o, g;
    std::memcpy(&o, out, 2);
    std::memcpy(&g, orig, 2);
    uint16_t v = static_cast<uint16_t>((o * m + g * (255 - m) + 127) / 255);
    std::memcpy(result, &v, 2);
  } else {
    float o, g;
    std::memcpy(&o, out, 4);
    std::memcpy(&g, orig, 4);
    float v = m == 255 ? o : (o * m + g * (255 - m)) / 255.0f;
    std::memcpy(result, &v, 4);
  }
}

}  // namespace

void CommitPendingOutput(HostSession& s) {
  PendingOutput& p = s.pending;
  if (!p.active) return;
  // Cleared first, so a second commit without a new delivery changes nothing.
  p.active = false;
  HostImage& result = s.result;
  int32_t sampleBytes = SampleBytes(result);
  int32_t planes = p.hiPlane - p.loPlane + 1;
  int32_t rowBytes = (p.rect.right - p.rect.left) * planes * sampleBytes;
  // The rectangle is clipped to the image, but out-buffer offsets stay relative to the unclipped
  // top and left; the padded parts of a tile are never written back.
  int32_t top = Clamp(p.rect.top, 0, result.height), bottom = Clamp(p.rect.bottom, 0, result.height);
  int32_t left = Clamp(p.rect.left, 0, result.width), right = Clamp(p.rect.right, 0, result.width);
  for (int32_t y = top; y < bottom; ++y) {
    for (int32_t x = left; x < right; ++x) {
      // With no selection every pixel is fully replaced. Blending always mixes with source, the
      // document as the run found it, so a second write to an area replaces the first instead of
      // building on it.
      uint32_t m = s.selection.empty() ? 255 : s.selection[static_cast<size_t>(y) * result.width + x];
      const uint8_t* out = &s.outBuffer[static_cast<size_t>(y - p.rect.top) * rowBytes +
                                        static_cast<size_t>(x - p.rect.left) * planes * sampleBytes];
      size_t at = (PixelIndex(result, y, x) + p.loPlane) * sampleBytes;
      for (int32_t c = 0; c < planes; ++c)
        BlendSample(&result.samples[at + c * sampleBytes], out + c * sampleBytes,
                    &s.source.samples[at + c * sampleBytes], m, sampleBytes);
    }
  }
}

OSErr DeliverRequestedTiles(HostSession& s) {
  // Committed first because outBuffer is about to be refilled with the next out tile.
  CommitPendingOutput(s);
  FilterRecord& r = s.record;
  Tile in, out, mask;
  // The in tile comes from source, but the out tile comes from result, so the plug-in sees its own
  // earlier writes; the out tile is never sub-sampled.
  OSErr result =
      FillTile(ImageSource(s.source), r.inRect, r.inLoPlane, r.inHiPlane, r.inputRate, r.inputPadding, s.inBuffer, in);
  if (result == noErr)
    result = FillTile(ImageSource(s.result), r.outRect, r.outLoPlane, r.outHiPlane, 0x10000, r.outputPadding,
                      s.outBuffer, out);
  // With no selection, no mask tile is built and maskData becomes null.
  if (result == noErr && !s.selection.empty()) {
    PlaneSource selection{s.selection.data(), s.source.width, s.source.height, 1, 1};
    result = FillTile(selection, r.maskRect, 0, 0, r.maskRate, r.maskPadding, s.maskBuffer, mask);
  }
  // On any error the record's data pointers are left as they were.
  if (result != noErr) return result;
  r.inData = in.data;
  r.inRowBytes = in.rowBytes;
  r.outData = out.data;
  r.outRowBytes = out.rowBytes;
  r.maskData = mask.data;
  r.maskRowBytes = mask.rowBytes;
  // Pending output is set up only when an out rectangle was actually delivered.
  if (out.data) s.pending = PendingOutput{true, r.outRect, r.outLoPlane, r.outHiPlane};
  int32_t sampleBytes = SampleBytes(s.source);
  // Bytes per pixel in a tile: for planes 0..2 at 16 bits, (2 - 0 + 1) * 2 = 6. Both in and out
  // use the source's sample size.
  r.inColumnBytes = (r.inHiPlane - r.inLoPlane + 1) * sampleBytes;
  r.inPlaneBytes = sampleBytes;
  r.outColumnBytes = (r.outHiPlane - r.outLoPlane + 1) * sampleBytes;
  r.outPlaneBytes = sampleBytes;
  return noErr;
}

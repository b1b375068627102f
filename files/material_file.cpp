/*
 * Writes one Wavefront material named after the path's base name, with fixed lighting and that
 * name's .jpg as its texture.
 */
#include "files/material_file.h"

#include <string>

#include "files/file_io.h"
#include "files/metadata_blocks.h"
#include "files/text_strings.h"

int16_t WriteMaterialFile(const PathRecord* path) {
  char name[kPathSize];
  GetPathFileName(path, name);
  CutExtension(name);
  // The texture reference uses this cleaned name, not the file's own.
  MakeWebSafeName(name);
  const std::string text = std::string("# Exported from ") + kMakerName + " " + kMakerWebAddress + "\n#\n\nnewmtl " +
                           name + "_material\nd 1.00000\nillum 2\nKd 1.0 1.0 1.0\nKa 1.0 1.0 1.0\nKs 0.5 0.5 0.9\n" +
                           "Ke 0.0 0.0 0.0\nmap_Kd " + name + ".jpg\n";
  return SaveWholeFile(path, text.data(), int32_t(text.size()));
}

// Our own declarations of the image-editor filter plug-in host interface: the
// records, procedures and constants at the binary layout the published
// interface fixes for Windows x86 and x64. No vendor SDK header was copied;
// field and constant names are the published ones.
//
// Every offset and size of that layout is checked below with static_assert,
// for 32-bit targets (i686) and 64-bit targets (x86_64, both Windows x64 and
// native Linux x86_64), selected by sizeof(void*).
//
// Portable code includes this header; it never includes <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Calling convention of the entry point and of every host callback: cdecl on
// 32-bit Windows, the one platform convention elsewhere (x64, Linux).
#if defined(_WIN32) && !defined(_WIN64)
#define QB_HOSTCALL __cdecl
#else
#define QB_HOSTCALL
#endif

// ---------------------------------------------------------------------------
// Basic types

typedef int16_t OSErr;
// Worked value: 1.5 is stored as 1.5 × 65536 = 98304, and a resolution of 72 in imageHRes is 72 ×
// 65536 = 4718592. The low 16 bits hold the fraction.
typedef int32_t Fixed;    // 16.16 fixed point, 65536 = 1.0
// Being one byte, Boolean fields pack tightly, which is why isFloating, haveMask and autoMask sit
// at consecutive offsets 92, 93 and 94 on x86.
typedef uint8_t Boolean;  // 0 = false, non-zero = true (hosts write 1)
// These are all plain typedefs of uint32_t, built with FourCharCode below. The separate names
// document what a field holds, but the compiler does not tell them apart.
typedef uint32_t OSType;
typedef uint32_t ResType;
typedef uint32_t PIType;
typedef uint32_t DescriptorKeyID;
typedef uint32_t DescriptorTypeID;
typedef uint32_t DescriptorClassID;
typedef uint32_t DescriptorEnumID;
typedef uint32_t DescriptorUnitID;
typedef uint32_t DescriptorFormID;
typedef DescriptorKeyID* DescriptorKeyIDArray;  // ends with a 0 key; the host overwrites read keys with 'null'
// The length byte caps the text at 255 characters. The bytes that follow carry no terminating NUL
// of their own, so treating one as a C string needs a copy with a terminator added.
typedef uint8_t Str255[256];                    // Pascal string: byte 0 = length
typedef uint8_t FilterColor[4];                 // colour in the image's own mode

// Opaque, pointer-sized host tokens. They are distinct incomplete types so that
// one cannot be passed for another by mistake.
struct PIOpaqueHandle;
// PIOpaqueHandle is declared but never defined, so a Handle can be stored and passed but never
// dereferenced; its data is reached only through the handle suite.
typedef PIOpaqueHandle* Handle;  // HandleProcs.lockProc gives the data pointer
// This is only an alias of Handle, so unlike BufferID or the descriptor tokens it can be mixed
// with any other Handle without a compile error.
typedef Handle PIDescriptorHandle;
struct PIOpaqueBuffer;
// These are tokens from the buffer suite's allocateProc. HostBuffer in host_buffers.h uses a null
// BufferID to mark a block as global memory of its own.
typedef PIOpaqueBuffer* BufferID;
struct PIOpaqueReadDescriptor;
typedef PIOpaqueReadDescriptor* PIReadDescriptor;  // null = none
struct PIOpaqueWriteDescriptor;
typedef PIOpaqueWriteDescriptor* PIWriteDescriptor;  // null = none

// Records the interface names but whose layout this project does not use.
struct ResourceProcs;
struct ImageServicesProcs;
struct PropertyProcs;
struct ChannelPortProcs;
struct ReadImageDocumentDesc;
// Completed in sdk/colour_services.h. Here it stays incomplete, so only pointers to it can be
// formed, as ColorServicesProc does.
struct ColorServicesInfo;
// Reached only through PSPixelMap::pixelOverlays, which is a pointer, so the incomplete type does
// not change that record's layout.
struct PSPixelOverlay;

// ---------------------------------------------------------------------------
// Four-char codes (1.3): 'abcd' = (a << 24) | (b << 16) | (c << 8) | d, stored
// in native little-endian order.

constexpr uint32_t FourCharCode(char a, char b, char c, char d) {
  // Each char is cast to uint8_t before widening, because a negative char would otherwise
  // sign-extend and set the high bits. Example: 'a', 'b', 'c', 'd' gives 0x61626364.
  return (static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) | static_cast<uint32_t>(static_cast<uint8_t>(d));
}
// FourCharCode("8BIM"): the same from a four-character string literal.
constexpr uint32_t FourCharCode(const char (&code)[5]) { return FourCharCode(code[0], code[1], code[2], code[3]); }

// Checks the byte order: the first character becomes the most significant byte of the value,
// whatever the target's little-endian memory order.
static_assert(FourCharCode('8', 'B', 'I', 'M') == 0x3842494Du, "four-char code order");
// Checks that the string overload ignores the literal's terminating NUL in code[4] and matches the
// four-argument form.
static_assert(FourCharCode("null") == 0x6E756C6Cu, "four-char code from a string");

// ---------------------------------------------------------------------------
// Small records (natural alignment), section 3

struct Point {
  // Vertical comes first: a Point is (row, column), the reverse of the usual (x, y). VPoint keeps
  // the same order.
  int16_t v;  // row
  int16_t h;  // column
};
typedef Point Point16;

// The fields come in top, left, bottom, right order with 2-byte alignment, 8 bytes in all.
// SplitRectIntoBands takes the height as bottom - top and the width as right - left. The int16
// fields cap each coordinate at 32767, and BigDocumentStruct holds 32-bit VPoint and VRect
// counterparts.
struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
typedef Rect Rect16;

struct VPoint {
  int32_t v;
  int32_t h;
};

// The 32-bit counterpart of Rect, in the same field order. PSPixelMap::bounds, PSScaling and
// BigDocumentStruct use it.
struct VRect {
  int32_t top;
  int32_t left;
  int32_t bottom;
  int32_t right;
};

// Three 16-bit channels with no padding make 6 bytes. So on x86 background at 30 is followed
// directly by foreground at 36, and maxSpace is pushed from 42 up to 44 by the 4-byte packing.
struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// Ten Fixed values make 40 bytes on both targets. In 16.16, a gamma of 2.2 is stored as about
// 144179.
struct PlugInMonitor {
  Fixed gamma;
  Fixed redX;
  Fixed redY;
  Fixed greenX;
  Fixed greenY;
  Fixed blueX;
  Fixed blueY;
  Fixed whiteX;
  Fixed whiteY;
  Fixed ambient;
};

// Two VRects and no pointers make 32 bytes on both targets.
struct PSScaling {
  VRect sourceRect;
  VRect destinationRect;
};

struct PlatformData {
  // Pointer-sized, so the record is 4 bytes on x86 and 8 on x64. Holding it as an integer lets
  // portable code avoid <windows.h> for HWND.
  intptr_t hwnd;  // the host's parent window (HWND)
};

// ---------------------------------------------------------------------------
// PSPixelMap and PSPixelMask (section 9, natural alignment)

struct PSPixelMask {
  // Masks form a singly linked list through next. Each element's maskData is stepped with its own
  // rowBytes and colBytes.
  PSPixelMask* next;
  void* maskData;
  int32_t rowBytes;
  int32_t colBytes;
  // Holds one of kSimplePSMask .. kInvertPSMask from the Numbers section.
  int32_t maskDescription;
};

struct PSPixelMap {
  // The fields below are grouped by the version that adds them, as marked. Through version 3 the
  // record is 68 bytes on x86 and 88 on x64.
  int32_t version;
  VRect bounds;
  int32_t imageMode;
  // Byte steps between rows, columns and planes of the pixels at baseAddr. Example for interleaved
  // 8-bit RGB 100 wide: colBytes 3, rowBytes 300, planeBytes 1, so row r, column c, plane p lies
  // at r × 300 + c × 3 + p.
  int32_t rowBytes;
  int32_t colBytes;
  int32_t planeBytes;
  void* baseAddr;
  // version 1
  PSPixelMask* mat;
  PSPixelMask* masks;
  int32_t maskPhaseRow;
  int32_t maskPhaseCol;
  // version 2
  PSPixelOverlay* pixelOverlays;
  uint32_t colorManagementOptions;
  // version 3
  int16_t depth;
};

// ---------------------------------------------------------------------------
// Callback types. Every host callback uses the host calling convention.

typedef Boolean(QB_HOSTCALL* TestAbortProc)(void);
typedef void(QB_HOSTCALL* ProgressProc)(int32_t done, int32_t total);
// The data argument is an intptr_t*, so the same signature carries either an integer or a pointer
// on both targets.
typedef void(QB_HOSTCALL* HostProc)(int16_t selector, intptr_t* data);
typedef void(QB_HOSTCALL* ProcessEventProc)(void* event);
// The destination is given as row then column, the same v-then-h order as Point.
typedef OSErr(QB_HOSTCALL* DisplayPixelsProc)(const PSPixelMap* source, const VRect* srcRect, int32_t dstRow,
                                              int32_t dstCol, void* platformContext);
// Takes no arguments. CallHostProc in sdk/host_calls.cpp calls it and returns its OSErr unchanged.
typedef OSErr(QB_HOSTCALL* AdvanceStateProc)(void);
// simpleProperty is pointer-sized, so one out-parameter fits both integer and pointer results.
// complexProperty returns a Handle for data that does not fit.
typedef OSErr(QB_HOSTCALL* GetPropertyProc)(uint32_t signature, uint32_t key, int32_t index, intptr_t* simpleProperty,
                                            Handle* complexProperty);
// Takes the ColorServicesInfo laid out in sdk/colour_services.h, whose size is 36 bytes on x86 and
// 56 on x64.
typedef OSErr(QB_HOSTCALL* ColorServicesProc)(ColorServicesInfo* info);

// The exported entry point: (selector, FilterRecord* or AboutRecord*, data, result).
typedef void(QB_HOSTCALL* PluginEntryProc)(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result);

// Buffer suite (section 5)
typedef OSErr(QB_HOSTCALL* AllocateBufferProc)(int32_t size, BufferID* bufferID);
// AllocHostBuffer treats a null result here as failure: it frees the BufferID and falls back to
// global memory.
typedef void*(QB_HOSTCALL* LockBufferProc)(BufferID bufferID, Boolean moveHigh);
typedef void(QB_HOSTCALL* UnlockBufferProc)(BufferID bufferID);
typedef void(QB_HOSTCALL* FreeBufferProc)(BufferID bufferID);
typedef int32_t(QB_HOSTCALL* BufferSpaceProc)(void);

// Handle suite (section 6)
typedef Handle(QB_HOSTCALL* NewPIHandleProc)(int32_t size);
typedef void(QB_HOSTCALL* DisposePIHandleProc)(Handle h);
typedef int32_t(QB_HOSTCALL* GetPIHandleSizeProc)(Handle h);
typedef OSErr(QB_HOSTCALL* SetPIHandleSizeProc)(Handle h, int32_t newSize);
typedef void*(QB_HOSTCALL* LockPIHandleProc)(Handle h, Boolean moveHigh);
typedef void(QB_HOSTCALL* UnlockPIHandleProc)(Handle h);
typedef void(QB_HOSTCALL* RecoverSpaceProc)(int32_t size);
typedef void(QB_HOSTCALL* DisposeRegularHandlePIHandleProc)(Handle h);

// ---------------------------------------------------------------------------
// Suites (natural alignment)

struct BufferProcs {
  // Two int16 fields come before the procedures, so on x64 the first pointer is aligned up to
  // offset 8. The record is 24 bytes on x86 and 48 on x64.
  int16_t bufferProcsVersion;
  // Counts the procedure slots that follow. The five fields here match kCurrentBufferProcsCount of
  // 5.
  int16_t numBufferProcs;
  AllocateBufferProc allocateProc;
  LockBufferProc lockProc;
  UnlockBufferProc unlockProc;
  FreeBufferProc freeProc;
  BufferSpaceProc spaceProc;
};

struct HandleProcs {
  // Eight procedures follow the two int16 fields, matching kCurrentHandleProcsCount of 8. The
  // record is 36 bytes on x86 and 72 on x64.
  int16_t handleProcsVersion;
  int16_t numHandleProcs;
  NewPIHandleProc newProc;
  DisposePIHandleProc disposeProc;
  GetPIHandleSizeProc getSizeProc;
  SetPIHandleSizeProc setSizeProc;
  LockPIHandleProc lockProc;
  UnlockPIHandleProc unlockProc;
  RecoverSpaceProc recoverSpaceProc;
  DisposeRegularHandlePIHandleProc disposeRegularHandleProc;
};

// ---------------------------------------------------------------------------
// Scripting descriptors (section 8)

struct PIDescriptorSimpleReference {
  DescriptorTypeID desiredClass;
  DescriptorKeyID keyForm;
  // keyData is a plain struct, not a union: name, index, type and value each have their own
  // storage. So the record is 4 + 4 + 256 + 3 × 4 = 276 bytes on both targets.
  struct {
    Str255 name;
    int32_t index;
    DescriptorTypeID type;
    DescriptorEnumID value;
  } keyData;
};

typedef PIReadDescriptor(QB_HOSTCALL* OpenReadDescriptorProc)(PIDescriptorHandle descriptor, DescriptorKeyIDArray keys);
typedef OSErr(QB_HOSTCALL* CloseReadDescriptorProc)(PIReadDescriptor reader);
// Unlike the other readers it returns a Boolean, not an OSErr. Key, type and flags come back
// through the out-parameters.
typedef Boolean(QB_HOSTCALL* GetKeyProc)(PIReadDescriptor reader, DescriptorKeyID* key, DescriptorTypeID* type,
                                         int32_t* flags);
typedef OSErr(QB_HOSTCALL* GetIntegerProc)(PIReadDescriptor reader, int32_t* data);
typedef OSErr(QB_HOSTCALL* GetFloatProc)(PIReadDescriptor reader, double* data);
typedef OSErr(QB_HOSTCALL* GetUnitFloatProc)(PIReadDescriptor reader, DescriptorUnitID* unit, double* data);
typedef OSErr(QB_HOSTCALL* GetBooleanProc)(PIReadDescriptor reader, Boolean* data);
typedef OSErr(QB_HOSTCALL* GetTextProc)(PIReadDescriptor reader, Handle* data);
typedef OSErr(QB_HOSTCALL* GetAliasProc)(PIReadDescriptor reader, Handle* data);
typedef OSErr(QB_HOSTCALL* GetEnumeratedProc)(PIReadDescriptor reader, DescriptorEnumID* data);
typedef OSErr(QB_HOSTCALL* GetClassProc)(PIReadDescriptor reader, DescriptorTypeID* data);
typedef OSErr(QB_HOSTCALL* GetSimpleReferenceProc)(PIReadDescriptor reader, PIDescriptorSimpleReference* data);
typedef OSErr(QB_HOSTCALL* GetObjectProc)(PIReadDescriptor reader, DescriptorTypeID* type, PIDescriptorHandle* data);
typedef OSErr(QB_HOSTCALL* GetCountProc)(PIReadDescriptor reader, uint32_t* count);
typedef OSErr(QB_HOSTCALL* GetStringProc)(PIReadDescriptor reader, Str255* data);
// Integer bounds pass by value, but the float variants below take their bounds as pointers to
// double.
typedef OSErr(QB_HOSTCALL* GetPinnedIntegerProc)(PIReadDescriptor reader, int32_t min, int32_t max, int32_t* data);
typedef OSErr(QB_HOSTCALL* GetPinnedFloatProc)(PIReadDescriptor reader, const double* min, const double* max,
                                               double* data);
typedef OSErr(QB_HOSTCALL* GetPinnedUnitFloatProc)(PIReadDescriptor reader, const double* min, const double* max,
                                                   DescriptorUnitID* unit, double* data);

struct ReadDescriptorProcs {
  // Eighteen procedure slots follow, matching kCurrentReadDescriptorProcsCount of 18. Their order
  // must stay as the layout checks list it: 76 bytes on x86, 152 on x64.
  int16_t readDescriptorProcsVersion;
  int16_t numReadDescriptorProcs;
  OpenReadDescriptorProc openReadDescriptorProc;
  CloseReadDescriptorProc closeReadDescriptorProc;
  GetKeyProc getKeyProc;
  GetIntegerProc getIntegerProc;
  GetFloatProc getFloatProc;
  GetUnitFloatProc getUnitFloatProc;
  GetBooleanProc getBooleanProc;
  GetTextProc getTextProc;
  GetAliasProc getAliasProc;
  GetEnumeratedProc getEnumeratedProc;
  GetClassProc getClassProc;
  GetSimpleReferenceProc getSimpleReferenceProc;
  GetObjectProc getObjectProc;
  GetCountProc getCountProc;
  GetStringProc getStringProc;
  GetPinnedIntegerProc getPinnedIntegerProc;
  GetPinnedFloatProc getPinnedFloatProc;
  GetPinnedUnitFloatProc getPinnedUnitFloatProc;
};

typedef PIWriteDescriptor(QB_HOSTCALL* OpenWriteDescriptorProc)(void);
// The finished descriptor comes back through newDescriptor as a Handle, not as the return value,
// which carries only the OSErr.
typedef OSErr(QB_HOSTCALL* CloseWriteDescriptorProc)(PIWriteDescriptor writer, PIDescriptorHandle* newDescriptor);
typedef OSErr(QB_HOSTCALL* PutIntegerProc)(PIWriteDescriptor writer, DescriptorKeyID key, int32_t data);
typedef OSErr(QB_HOSTCALL* PutFloatProc)(PIWriteDescriptor writer, DescriptorKeyID key, const double* data);
typedef OSErr(QB_HOSTCALL* PutUnitFloatProc)(PIWriteDescriptor writer, DescriptorKeyID key, DescriptorUnitID unit,
                                             const double* data);
typedef OSErr(QB_HOSTCALL* PutBooleanProc)(PIWriteDescriptor writer, DescriptorKeyID key, Boolean data);
typedef OSErr(QB_HOSTCALL* PutTextProc)(PIWriteDescriptor writer, DescriptorKeyID key, Handle data);
typedef OSErr(QB_HOSTCALL* PutAliasProc)(PIWriteDescriptor writer, DescriptorKeyID key, Handle data);
typedef OSErr(QB_HOSTCALL* PutEnumeratedProc)(PIWriteDescriptor writer, DescriptorKeyID key, DescriptorTypeID type,
                                              DescriptorEnumID value);
typedef OSErr(QB_HOSTCALL* PutClassProc)(PIWriteDescriptor writer, DescriptorKeyID key, DescriptorTypeID data);
typedef OSErr(QB_HOSTCALL* PutSimpleReferenceProc)(PIWriteDescriptor writer, DescriptorKeyID key,
                                                   const PIDescriptorSimpleReference* data);
typedef OSErr(QB_HOSTCALL* PutObjectProc)(PIWriteDescriptor writer, DescriptorKeyID key, DescriptorTypeID type,
                                          PIDescriptorHandle data);
typedef OSErr(QB_HOSTCALL* PutCountProc)(PIWriteDescriptor writer, DescriptorKeyID key, uint32_t count);
// Takes a byte pointer rather than a Str255, unlike GetStringProc, which fills a whole Str255.
typedef OSErr(QB_HOSTCALL* PutStringProc)(PIWriteDescriptor writer, DescriptorKeyID key, const uint8_t* data);
typedef OSErr(QB_HOSTCALL* PutScopedClassProc)(PIWriteDescriptor writer, DescriptorKeyID key, DescriptorTypeID data);
typedef OSErr(QB_HOSTCALL* PutScopedObjectProc)(PIWriteDescriptor writer, DescriptorKeyID key, DescriptorTypeID type,
                                                PIDescriptorHandle data);

struct WriteDescriptorProcs {
  // Sixteen procedure slots follow, matching kCurrentWriteDescriptorProcsCount of 16: 68 bytes on
  // x86, 136 on x64.
  int16_t writeDescriptorProcsVersion;
  int16_t numWriteDescriptorProcs;
  OpenWriteDescriptorProc openWriteDescriptorProc;
  CloseWriteDescriptorProc closeWriteDescriptorProc;
  PutIntegerProc putIntegerProc;
  PutFloatProc putFloatProc;
  PutUnitFloatProc putUnitFloatProc;
  PutBooleanProc putBooleanProc;
  PutTextProc putTextProc;
  PutAliasProc putAliasProc;
  PutEnumeratedProc putEnumeratedProc;
  PutClassProc putClassProc;
  PutSimpleReferenceProc putSimpleReferenceProc;
  PutObjectProc putObjectProc;
  PutCountProc putCountProc;
  PutStringProc putStringProc;
  PutScopedClassProc putScopedClassProc;
  PutScopedObjectProc putScopedObjectProc;
};

struct PIDescriptorParameters {
  // Three int16 fields end at 6, so descriptor starts at 8 on both targets: 4-aligned on x86,
  // 8-aligned on x64.
  int16_t descriptorParametersVersion;
  // Takes one of the plugInDialogDontDisplay .. plugInDialogSilent values, and recordInfo one of
  // plugInDialogOptional .. plugInDialogNone.
  int16_t playInfo;
  int16_t recordInfo;
  PIDescriptorHandle descriptor;
  WriteDescriptorProcs* writeDescriptorProcs;
  ReadDescriptorProcs* readDescriptorProcs;
};

// ---------------------------------------------------------------------------
// SPBasicSuite (section 10, natural alignment); int32 results, 0 = no error

struct SPBasicSuite {
  // These results are int32 with 0 for success, unlike the int16 OSErr of the other suites.
  int32_t(QB_HOSTCALL* AcquireSuite)(const char* name, int32_t version, const void** suite);
  int32_t(QB_HOSTCALL* ReleaseSuite)(const char* name, int32_t version);
  int32_t(QB_HOSTCALL* IsEqual)(const char* token1, const char* token2);
  int32_t(QB_HOSTCALL* AllocateBlock)(size_t size, void** block);
  int32_t(QB_HOSTCALL* FreeBlock)(void* block);
  int32_t(QB_HOSTCALL* ReallocateBlock)(void* block, size_t newSize, void** newBlock);
  int32_t(QB_HOSTCALL* Undefined)(void);
};

// ---------------------------------------------------------------------------
// AboutRecord (section 7, natural alignment): parameter block of selector 0

struct AboutRecord {
  // Three pointers and a 244-byte tail make 256 bytes on x86. On x64 the pointers take 24 bytes,
  // giving 268, which rounds up to 272 for 8-byte alignment.
  PlatformData* platformData;
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  uint8_t reserved[244];
};

// ---------------------------------------------------------------------------
// FilterRecord and BigDocumentStruct: 4-byte packing on x86 and x64 (1.2)

#pragma pack(push, 4)

struct BigDocumentStruct {
  // Every field is 32-bit, so pack(4) changes nothing here. The size is 4 + 8 + 4 × 16 + 2 × 8 =
  // 92 bytes on both targets.
  int32_t PluginUsing32BitCoordinates;
  VPoint imageSize32;
  VRect filterRect32;
  VRect inRect32;
  VRect outRect32;
  VRect maskRect32;
  VPoint floatCoord32;
  VPoint wholeSize32;
};

// The record through canUseICCProfiles (revision 6.0) with its 54-byte reserved
// tail: 452 bytes (x86) / 556 bytes (x64). Older hosts give the same head.
struct FilterRecord {
  // Under pack(4), pointers on x64 are only 4-aligned: abortProc sits at 4, not 8, and
  // progressProc at 12. Natural alignment would shift every later field and break the host's
  // layout.
  int32_t serialNumber;
  TestAbortProc abortProc;
  ProgressProc progressProc;
  Handle parameters;
  Point imageSize;
  int16_t planes;
  Rect filterRect;
  RGBColor background;
  RGBColor foreground;
  // int32 byte counts. Hosts of revision 18.0 add the int64 bufferSpace64 and maxSpace64 in
  // FilterRecordTail.
  int32_t maxSpace;
  int32_t bufferSpace;
  Rect inRect;
  int16_t inLoPlane;
  int16_t inHiPlane;
  Rect outRect;
  int16_t outLoPlane;
  int16_t outHiPlane;
  // inData and outData are stepped row by row with the int32 stride that follows each, and
  // inColumnBytes and inPlaneBytes further on give the other steps.
  void* inData;
  int32_t inRowBytes;
  void* outData;
  int32_t outRowBytes;
  // Three one-byte flags at 92..94 on x86. maskRect, needing 2-byte alignment, then starts at 96
  // after one pad byte.
  Boolean isFloating;
  Boolean haveMask;
  Boolean autoMask;
  Rect maskRect;
  void* maskData;
  int32_t maskRowBytes;
  // Four bytes each, in the image's own mode, unlike background and foreground, which are
  // RGBColor.
  FilterColor backColor;
  FilterColor foreColor;
  OSType hostSig;
  HostProc hostProc;
  int16_t imageMode;
  Fixed imageHRes;
  Fixed imageVRes;
  Point floatCoord;
  Point wholeSize;
  PlugInMonitor monitor;
  PlatformData* platformData;
  BufferProcs* bufferProcs;
  ResourceProcs* resourceProcs;
  ProcessEventProc processEvent;
  DisplayPixelsProc displayPixels;
  HandleProcs* handleProcs;
  // 3.0
  Boolean supportsDummyChannels;
  Boolean supportsAlternateLayouts;
  int16_t wantLayout;
  // Takes one of the filterCase constants in the Numbers section.
  int16_t filterCase;
  int16_t dummyPlaneValue;
  void* premiereHook;
  AdvanceStateProc advanceState;
  Boolean supportsAbsolute;
  Boolean wantsAbsolute;
  GetPropertyProc getPropertyObsolete;
  Boolean cannotUndo;
  Boolean supportsPadding;
  // Each takes a fill value 0..255 or one of plugInWantsEdgeReplication, plugInDoesNotWantPadding
  // or plugInWantsErrorOnBoundsException.
  int16_t inputPadding;
  int16_t outputPadding;
  int16_t maskPadding;
  // A char holding one of the int8 sampling constants. These are 0..2, so they compare equal
  // whether char is signed or not.
  char samplingSupport;
  char reservedByte;
  // 16.16 fixed, so a rate of 1.0 is 65536.
  Fixed inputRate;
  Fixed maskRate;
  ColorServicesProc colorServices;
  // Nineteen int16 counts run from here: five each for in, out and abs, then four dummy-plane
  // counts. That is 38 bytes, 260 to 298 on x86, padded to 300 for inColumnBytes.
  int16_t inLayerPlanes;
  int16_t inTransparencyMask;
  int16_t inLayerMasks;
  int16_t inInvertedLayerMasks;
  int16_t inNonLayerPlanes;
  int16_t outLayerPlanes;
  int16_t outTransparencyMask;
  int16_t outLayerMasks;
  int16_t outInvertedLayerMasks;
  int16_t outNonLayerPlanes;
  int16_t absLayerPlanes;
  int16_t absTransparencyMask;
  int16_t absLayerMasks;
  int16_t absInvertedLayerMasks;
  int16_t absNonLayerPlanes;
  int16_t inPreDummyPlanes;
  int16_t inPostDummyPlanes;
  int16_t outPreDummyPlanes;
  int16_t outPostDummyPlanes;
  int32_t inColumnBytes;
  int32_t inPlaneBytes;
  int32_t outColumnBytes;
  int32_t outPlaneBytes;
  // 3.0.4
  ImageServicesProcs* imageServicesProcs;
  PropertyProcs* propertyProcs;
  // Each tile group is height, width, then origin as a Point, 8 bytes. It repeats for in, abs, out
  // and mask at 8-byte steps.
  int16_t inTileHeight;
  int16_t inTileWidth;
  Point inTileOrigin;
  int16_t absTileHeight;
  int16_t absTileWidth;
  Point absTileOrigin;
  int16_t outTileHeight;
  int16_t outTileWidth;
  Point outTileOrigin;
  int16_t maskTileHeight;
  int16_t maskTileWidth;
  Point maskTileOrigin;
  // 4.0
  PIDescriptorParameters* descriptorParameters;
  Str255* errorString;
  ChannelPortProcs* channelPortProcs;
  ReadImageDocumentDesc* documentInfo;
  // 5.0
  SPBasicSuite* sSPBasic;
  void* plugInRef;
  // int32 here, whereas PSPixelMap::depth is int16.
  int32_t depth;
  // 6.0
  Handle iCCprofileData;
  int32_t iCCprofileSize;
  int32_t canUseICCProfiles;
  // Ends the record: 396 + 54 = 450 rounds to 452 on x86, and 500 + 54 = 554 rounds to 556 on x64.
  uint8_t reserved[54];
};

// The fields that later hosts (7.0 .. 18.0) put where FilterRecord::reserved
// begins. Offsets here are relative to that start
// (offsetof(FilterRecord, reserved) = 396 on x86, 500 on x64). On x64 they run
// past the end of a 556-byte FilterRecord: read them only when the host is
// known to provide them. FilterRecordLaterFields() gives the view.
struct FilterRecordTail {
  int32_t hasImageScrap;                  // 7.0
  // The tail shares pack(4), so on x64 this pointer sits at 4, not 8, and input3DScene lands at
  // 12.
  BigDocumentStruct* bigDocumentData;     // 8.0
  PIDescriptorParameters* input3DScene;   // 10.0
  PIDescriptorParameters* output3DScene;  // 10.0
  Boolean createNewLayer;                 // 10.0
  Handle iCCWorkingProfileData;           // 13.0
  int32_t iCCWorkingProfileSize;          // 13.0
  // Under pack(4) the int64 fields are only 4-aligned. On x64 bufferSpace64 starts at absolute
  // 544, and maxSpace64 at 552 ends at 560, 4 bytes past the end of a 556-byte FilterRecord.
  int64_t bufferSpace64;                  // 18.0
  int64_t maxSpace64;                     // 18.0
  uint8_t reserved[46];                   // 18.0 tail
};

// The whole 18.0 layout as a host of that revision lays it out (488 / 608 bytes).
struct FilterRecordRevision18 {
  // A byte array exactly offsetof(FilterRecord, reserved) long places the tail without repeating
  // the fields. 396 and 500 are multiples of 4, so pack(4) inserts no gap before tail.
  uint8_t head[offsetof(FilterRecord, reserved)];  // identical to FilterRecord up to canUseICCProfiles
  FilterRecordTail tail;
};

#pragma pack(pop)

inline FilterRecordTail* FilterRecordLaterFields(FilterRecord* record) {
  // The offset is added to a uint8_t*. Adding 396 or 500 to a FilterRecord* directly would step
  // that many whole records.
  return reinterpret_cast<FilterRecordTail*>(reinterpret_cast<uint8_t*>(record) + offsetof(FilterRecord, reserved));
}
inline const FilterRecordTail* FilterRecordLaterFields(const FilterRecord* record) {
  // The same view for a const record, with const kept so the fields can only be read.
  return reinterpret_cast<const FilterRecordTail*>(reinterpret_cast<const uint8_t*>(record) +
                                                   offsetof(FilterRecord, reserved));
}

// ---------------------------------------------------------------------------
// Property list records (section 12)

#pragma pack(push, 1)
struct FilterCaseInfo {
  // Under pack(1), four one-byte fields make 4 bytes. The two handling fields take the
  // filterDataHandling constants.
  int8_t inputHandling;
  int8_t outputHandling;
  int8_t flags1;
  int8_t flags2;
};

// Fixed head of the 'hstm' data; the NUL-terminated scopeString follows.
struct PITerminology {
  // Under pack(1) scopeString starts at 14, straight after terminologyID. sizeof counts only its
  // first char, so the real size is 14 plus the string's length plus its NUL.
  int32_t version;
  uint32_t classID;
  uint32_t eventID;
  int16_t terminologyID;
  char scopeString[1];
};
#pragma pack(pop)

#pragma pack(push, 2)
// pack(2) puts version at 2 and count at 6, 10 bytes in all. Natural alignment would give 4, 8 and
// a size of 12.
struct PIPropertyListHeader {
  int16_t reserved;  // always 1
  int32_t version;   // 0
  int32_t count;     // number of properties
};
#pragma pack(pop)

struct PIProperty {
  // A 16-byte head with no padding on either target. Example: a propertyLength of 5 is followed by
  // 8 data bytes, so the next property starts 16 + 8 = 24 bytes after this one.
  uint32_t vendorID;
  uint32_t propertyKey;
  int32_t propertyID;
  int32_t propertyLength;
  // propertyLength bytes follow, zero-padded to a multiple of 4
};

// ---------------------------------------------------------------------------
// Numbers (section 2 and 11)

// Selectors
constexpr int16_t filterSelectorAbout = 0;
// These are the values of the int16 selector argument of PluginEntryProc.
constexpr int16_t filterSelectorParameters = 1;
constexpr int16_t filterSelectorPrepare = 2;
constexpr int16_t filterSelectorStart = 3;
constexpr int16_t filterSelectorContinue = 4;
constexpr int16_t filterSelectorFinish = 5;

// filterCase (11.1)
constexpr int16_t filterCaseUnsupported = -1;
// Values of FilterRecord::filterCase. 1 and 2 are the flat image, 3 the floating selection, 4 and
// 5 editable transparency, and 6 and 7 protected transparency, each without and then with a
// selection.
constexpr int16_t filterCaseFlatImageNoSelection = 1;
constexpr int16_t filterCaseFlatImageWithSelection = 2;
constexpr int16_t filterCaseFloatingSelection = 3;
constexpr int16_t filterCaseEditableTransparencyNoSelection = 4;
constexpr int16_t filterCaseEditableTransparencyWithSelection = 5;
constexpr int16_t filterCaseProtectedTransparencyNoSelection = 6;
constexpr int16_t filterCaseProtectedTransparencyWithSelection = 7;

// imageMode (11.2)
constexpr int16_t plugInModeBitmap = 0;
// Values of FilterRecord::imageMode, which is int16, and PSPixelMap::imageMode, which is int32.
// Both hold the same numbers.
constexpr int16_t plugInModeGrayScale = 1;
constexpr int16_t plugInModeIndexedColor = 2;
constexpr int16_t plugInModeRGBColor = 3;
constexpr int16_t plugInModeCMYKColor = 4;
constexpr int16_t plugInModeHSLColor = 5;
constexpr int16_t plugInModeHSBColor = 6;
constexpr int16_t plugInModeMultichannel = 7;
constexpr int16_t plugInModeDuotone = 8;
constexpr int16_t plugInModeLabColor = 9;
constexpr int16_t plugInModeGray16 = 10;
constexpr int16_t plugInModeRGB48 = 11;
constexpr int16_t plugInModeLab48 = 12;
constexpr int16_t plugInModeCMYK64 = 13;
constexpr int16_t plugInModeDeepMultichannel = 14;
constexpr int16_t plugInModeDuotone16 = 15;
constexpr int16_t plugInModeRGB96 = 16;
constexpr int16_t plugInModeGray32 = 17;

// Padding (11.3): 0..255 = fill value, or one of these
constexpr int16_t plugInWantsEdgeReplication = -1;
// Negative, so they can never clash with a fill value in 0..255.
constexpr int16_t plugInDoesNotWantPadding = -2;
constexpr int16_t plugInWantsErrorOnBoundsException = -3;

// wantLayout
constexpr int16_t piLayoutTraditional = 0;
// Values of FilterRecord::wantLayout, with piLayoutTraditional as 0.
constexpr int16_t piLayoutRowsColumnsPlanes = 1;
constexpr int16_t piLayoutRowsPlanesColumns = 2;
constexpr int16_t piLayoutColumnsRowsPlanes = 3;
constexpr int16_t piLayoutColumnsPlanesRows = 4;
constexpr int16_t piLayoutPlanesRowsColumns = 5;
constexpr int16_t piLayoutPlanesColumnsRows = 6;

// samplingSupport
constexpr int8_t hostDoesNotSupportSampling = 0;
constexpr int8_t hostSupportsIntegralSampling = 1;
constexpr int8_t hostSupportsFractionalSampling = 2;

// PIDescriptorParameters.playInfo
constexpr int16_t plugInDialogDontDisplay = 0;
constexpr int16_t plugInDialogDisplay = 1;
constexpr int16_t plugInDialogSilent = 2;
// PIDescriptorParameters.recordInfo
constexpr int16_t plugInDialogOptional = 0;
constexpr int16_t plugInDialogRequired = 1;
constexpr int16_t plugInDialogNone = 2;

// PSPixelMask.maskDescription
constexpr int32_t kSimplePSMask = 0;
// Values of PSPixelMask::maskDescription.
constexpr int32_t kBlackMatPSMask = 1;
constexpr int32_t kGrayMatPSMask = 2;
constexpr int32_t kWhiteMatPSMask = 3;
constexpr int32_t kInvertPSMask = 4;

// Suite versions and counts that hosts put in the leading int16 fields
constexpr int16_t kCurrentBufferProcsVersion = 2;
// Each count equals the number of procedure fields in the matching record here: 5 buffer, 8
// handle, 18 read and 16 write procedures.
constexpr int16_t kCurrentBufferProcsCount = 5;
constexpr int16_t kCurrentHandleProcsVersion = 1;
constexpr int16_t kCurrentHandleProcsCount = 8;
constexpr int16_t kCurrentReadDescriptorProcsVersion = 0;
constexpr int16_t kCurrentReadDescriptorProcsCount = 18;
constexpr int16_t kCurrentWriteDescriptorProcsVersion = 0;
constexpr int16_t kCurrentWriteDescriptorProcsCount = 16;
constexpr int16_t kCurrentDescriptorParametersVersion = 0;
// These suites are only forward-declared above, so only their version and count constants appear
// here.
constexpr int16_t kCurrentResourceProcsVersion = 3;
constexpr int16_t kCurrentResourceProcsCount = 4;
constexpr int16_t kCurrentPropertyProcsVersion = 1;
constexpr int16_t kCurrentPropertyProcsCount = 2;
constexpr int16_t kCurrentImageServicesProcsVersion = 1;
constexpr int16_t kCurrentImageServicesProcsCount = 2;
constexpr int16_t kCurrentChannelPortProcsVersion = 1;
constexpr int16_t kCurrentChannelPortProcsCount = 3;

// Result codes (11.4). A positive result means the plug-in reported the error itself.
constexpr OSErr noErr = 0;
constexpr OSErr readErr = -19;
constexpr OSErr writErr = -20;
constexpr OSErr dskFulErr = -34;
constexpr OSErr ioErr = -36;
constexpr OSErr eofErr = -39;
constexpr OSErr fnfErr = -43;
constexpr OSErr paramErr = -50;
// Like the other codes, these fit the int16 OSErr: the lowest, errIllegalCharInID, is -30917.
constexpr OSErr memFullErr = -108;
constexpr OSErr nilHandleErr = -109;
constexpr OSErr memWZErr = -111;  // not in the host table: the own-handle fallback's "resize of a missing handle"
constexpr OSErr userCanceledErr = -128;
constexpr OSErr errMissingParameter = -1715;
constexpr OSErr filterBadParameters = -30100;
constexpr OSErr filterBadMode = -30101;
constexpr OSErr errPlugInHostInsufficient = -30900;
constexpr OSErr errPlugInPropertyUndefined = -30901;
constexpr OSErr errHostDoesNotSupportColStep = -30902;
constexpr OSErr errInvalidSamplePoint = -30903;
constexpr OSErr errReportString = -30904;
constexpr OSErr errHostVersionIncompatible = -30905;
constexpr OSErr errUnknownPort = -30910;
constexpr OSErr errUnsupportedRowBits = -30911;
constexpr OSErr errUnsupportedColBits = -30912;
constexpr OSErr errUnsupportedBitOffset = -30913;
constexpr OSErr errUnsupportedDepth = -30914;
constexpr OSErr errUnsupportedDepthConversion = -30915;
constexpr OSErr errWrongPlatformFilePath = -30916;
constexpr OSErr errIllegalCharInID = -30917;

// Descriptor type codes (8.4)
constexpr DescriptorTypeID typeInteger = FourCharCode('l', 'o', 'n', 'g');
// Each is built with FourCharCode, so the first letter is the high byte.
constexpr DescriptorTypeID typeEnumerated = FourCharCode('e', 'n', 'u', 'm');
constexpr DescriptorTypeID typeFloat = FourCharCode('d', 'o', 'u', 'b');
constexpr DescriptorTypeID typeBoolean = FourCharCode('b', 'o', 'o', 'l');
constexpr DescriptorTypeID typeChar = FourCharCode('T', 'E', 'X', 'T');
constexpr DescriptorTypeID typeObject = FourCharCode('O', 'b', 'j', 'c');
constexpr DescriptorTypeID typeNull = FourCharCode('n', 'u', 'l', 'l');
// The same value as typeNull, because the same four-char code serves as both a type and a key.
constexpr DescriptorKeyID keyNull = typeNull;  // what the host writes over each read key

// Property list (section 12)
constexpr uint32_t kPhotoshopSignature = FourCharCode('8', 'B', 'I', 'M');  // vendor of every property
// Property keys, each stored in PIProperty::propertyKey.
constexpr uint32_t PIFilterKind = FourCharCode('8', 'B', 'F', 'M');
constexpr uint32_t PIKindProperty = FourCharCode('k', 'i', 'n', 'd');
constexpr uint32_t PIVersionProperty = FourCharCode('v', 'e', 'r', 's');
constexpr uint32_t PIWin32X86CodeProperty = FourCharCode('w', 'x', '8', '6');
constexpr uint32_t PIWin64X86CodeProperty = FourCharCode('8', '6', '6', '4');
constexpr uint32_t PICategoryProperty = FourCharCode('c', 'a', 't', 'g');
constexpr uint32_t PINameProperty = FourCharCode('n', 'a', 'm', 'e');
constexpr uint32_t PIImageModesProperty = FourCharCode('m', 'o', 'd', 'e');
constexpr uint32_t PIEnableInfoProperty = FourCharCode('e', 'n', 'b', 'l');
constexpr uint32_t PIRequiredHostProperty = FourCharCode('h', 'o', 's', 't');
constexpr uint32_t PIPriorityProperty = FourCharCode('p', 'r', 't', 'y');
constexpr uint32_t PIFilterCaseInfoProperty = FourCharCode('f', 'i', 'c', 'i');
constexpr uint32_t PITerminologyProperty = FourCharCode('h', 's', 't', 'm');
// The high 16 bits hold 4 and the low 16 bits hold 0, giving 4 << 16 = 0x00040000.
constexpr int32_t kPIFilterInterfaceVersion = 0x00040000;  // 'vers' data: 4.0

// FilterCaseInfo handling values
constexpr int8_t filterDataHandlingCantFilter = 0;
// Values for FilterCaseInfo::inputHandling and outputHandling, which run 0..11.
constexpr int8_t filterDataHandlingNone = 1;
constexpr int8_t filterDataHandlingBlackMat = 2;
constexpr int8_t filterDataHandlingGrayMat = 3;
constexpr int8_t filterDataHandlingWhiteMat = 4;
constexpr int8_t filterDataHandlingDefringe = 5;
constexpr int8_t filterDataHandlingBlackZap = 6;
constexpr int8_t filterDataHandlingGrayZap = 7;
constexpr int8_t filterDataHandlingWhiteZap = 8;
constexpr int8_t filterDataHandlingFillMask = 9;
constexpr int8_t filterDataHandlingBackgroundZap = 10;
constexpr int8_t filterDataHandlingForegroundZap = 11;
// FilterCaseInfo.flags1 bits
constexpr int8_t PIFilterDontCopyToDestinationBit = 0;
// These belong to FilterCaseInfo::flags1.
constexpr int8_t PIFilterWorksWithBlankDataBit = 1;
constexpr int8_t PIFilterFiltersLayerMaskBit = 2;
constexpr int8_t PIFilterWritesOutsideSelectionBit = 3;

// ---------------------------------------------------------------------------
// Layout checks: every offset and size of the published binary layout.

#define QB_PICK(x86, x64) (sizeof(void*) == 8 ? (x64) : (x86))
// Stringizes the type into the assertion message, so a failed check names the record whose size
// differs.
#define QB_CHECK_SIZE(type, x86, x64) static_assert(sizeof(type) == QB_PICK(x86, x64), "size of " #type)
// The field may be a nested path such as keyData.name, which offsetof accepts, as the
// PIDescriptorSimpleReference checks use.
#define QB_CHECK_OFFSET(type, field, x86, x64) \
  static_assert(offsetof(type, field) == QB_PICK(x86, x64), "offset of " #type "." #field)

// QB_PICK chooses its layout only by pointer size, so any other width must stop the build.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "32-bit or 64-bit pointers only");
// HostProc data and PlatformData::hwnd rely on intptr_t being as wide as a pointer.
static_assert(sizeof(intptr_t) == sizeof(void*) && sizeof(size_t) == sizeof(void*), "pointer-sized integers");
// The opaque tokens must match the width the host passes in each record slot.
static_assert(sizeof(Handle) == sizeof(void*) && sizeof(BufferID) == sizeof(void*) &&
                  sizeof(PIReadDescriptor) == sizeof(void*) && sizeof(PIWriteDescriptor) == sizeof(void*),
              "opaque tokens are pointer-sized");
// Each basic type's width is fixed by the host's layout, not by the compiler's choice.
static_assert(sizeof(Boolean) == 1 && sizeof(OSErr) == 2 && sizeof(Fixed) == 4 && sizeof(DescriptorKeyID) == 4,
              "basic types");
// Str255 is a 256-byte Pascal string and FilterColor is 4 bytes.
static_assert(sizeof(Str255) == 256 && sizeof(FilterColor) == 4, "array types");

// Section 3
QB_CHECK_SIZE(Point, 4, 4);
// v precedes h at offset 0.
QB_CHECK_OFFSET(Point, v, 0, 0);
QB_CHECK_OFFSET(Point, h, 2, 2);
// Alignment 2 lets a Point follow any int16 field without padding.
static_assert(alignof(Point) == 2, "Point alignment");
QB_CHECK_SIZE(Rect, 8, 8);
QB_CHECK_OFFSET(Rect, top, 0, 0);
QB_CHECK_OFFSET(Rect, left, 2, 2);
QB_CHECK_OFFSET(Rect, bottom, 4, 4);
QB_CHECK_OFFSET(Rect, right, 6, 6);
static_assert(alignof(Rect) == 2, "Rect alignment");
QB_CHECK_SIZE(VPoint, 8, 8);
QB_CHECK_OFFSET(VPoint, v, 0, 0);
QB_CHECK_OFFSET(VPoint, h, 4, 4);
// Alignment 4 is why VPoint needs no padding inside the pack(4) records.
static_assert(alignof(VPoint) == 4, "VPoint alignment");
QB_CHECK_SIZE(VRect, 16, 16);
QB_CHECK_OFFSET(VRect, top, 0, 0);
QB_CHECK_OFFSET(VRect, left, 4, 4);
QB_CHECK_OFFSET(VRect, bottom, 8, 8);
QB_CHECK_OFFSET(VRect, right, 12, 12);
static_assert(alignof(VRect) == 4, "VRect alignment");
QB_CHECK_SIZE(RGBColor, 6, 6);
QB_CHECK_OFFSET(RGBColor, red, 0, 0);
QB_CHECK_OFFSET(RGBColor, green, 2, 2);
QB_CHECK_OFFSET(RGBColor, blue, 4, 4);
static_assert(alignof(RGBColor) == 2, "RGBColor alignment");
QB_CHECK_SIZE(PlugInMonitor, 40, 40);
QB_CHECK_OFFSET(PlugInMonitor, gamma, 0, 0);
QB_CHECK_OFFSET(PlugInMonitor, redX, 4, 4);
QB_CHECK_OFFSET(PlugInMonitor, redY, 8, 8);
QB_CHECK_OFFSET(PlugInMonitor, greenX, 12, 12);
QB_CHECK_OFFSET(PlugInMonitor, greenY, 16, 16);
QB_CHECK_OFFSET(PlugInMonitor, blueX, 20, 20);
QB_CHECK_OFFSET(PlugInMonitor, blueY, 24, 24);
QB_CHECK_OFFSET(PlugInMonitor, whiteX, 28, 28);
QB_CHECK_OFFSET(PlugInMonitor, whiteY, 32, 32);
QB_CHECK_OFFSET(PlugInMonitor, ambient, 36, 36);
static_assert(alignof(PlugInMonitor) == 4, "PlugInMonitor alignment");
QB_CHECK_SIZE(PSScaling, 32, 32);
QB_CHECK_OFFSET(PSScaling, sourceRect, 0, 0);
QB_CHECK_OFFSET(PSScaling, destinationRect, 16, 16);
// The only record here whose size differs solely by the hwnd width.
QB_CHECK_SIZE(PlatformData, 4, 8);
QB_CHECK_OFFSET(PlatformData, hwnd, 0, 0);

// Section 4: FilterRecord
QB_CHECK_SIZE(FilterRecord, 452, 556);
QB_CHECK_OFFSET(FilterRecord, serialNumber, 0, 0);
QB_CHECK_OFFSET(FilterRecord, abortProc, 4, 4);
// 12 on x64, because pack(4) puts abortProc at 4 and the next pointer right after its 8 bytes.
QB_CHECK_OFFSET(FilterRecord, progressProc, 8, 12);
QB_CHECK_OFFSET(FilterRecord, parameters, 12, 20);
QB_CHECK_OFFSET(FilterRecord, imageSize, 16, 28);
QB_CHECK_OFFSET(FilterRecord, planes, 20, 32);
QB_CHECK_OFFSET(FilterRecord, filterRect, 22, 34);
QB_CHECK_OFFSET(FilterRecord, background, 30, 42);
QB_CHECK_OFFSET(FilterRecord, foreground, 36, 48);
// 44 on x86: foreground ends at 42 and the int32 is aligned up to 44.
QB_CHECK_OFFSET(FilterRecord, maxSpace, 44, 56);
QB_CHECK_OFFSET(FilterRecord, bufferSpace, 48, 60);
QB_CHECK_OFFSET(FilterRecord, inRect, 52, 64);
QB_CHECK_OFFSET(FilterRecord, inLoPlane, 60, 72);
QB_CHECK_OFFSET(FilterRecord, inHiPlane, 62, 74);
QB_CHECK_OFFSET(FilterRecord, outRect, 64, 76);
QB_CHECK_OFFSET(FilterRecord, outLoPlane, 72, 84);
QB_CHECK_OFFSET(FilterRecord, outHiPlane, 74, 86);
// On x64, 88 is 8-aligned only by chance; pack(4) would accept 84 as well.
QB_CHECK_OFFSET(FilterRecord, inData, 76, 88);
QB_CHECK_OFFSET(FilterRecord, inRowBytes, 80, 96);
QB_CHECK_OFFSET(FilterRecord, outData, 84, 100);
QB_CHECK_OFFSET(FilterRecord, outRowBytes, 88, 108);
QB_CHECK_OFFSET(FilterRecord, isFloating, 92, 112);
QB_CHECK_OFFSET(FilterRecord, haveMask, 93, 113);
QB_CHECK_OFFSET(FilterRecord, autoMask, 94, 114);
// On x86, 96: autoMask ends at 95 and the 2-aligned Rect follows.
QB_CHECK_OFFSET(FilterRecord, maskRect, 96, 116);
QB_CHECK_OFFSET(FilterRecord, maskData, 104, 124);
QB_CHECK_OFFSET(FilterRecord, maskRowBytes, 108, 132);
QB_CHECK_OFFSET(FilterRecord, backColor, 112, 136);
QB_CHECK_OFFSET(FilterRecord, foreColor, 116, 140);
QB_CHECK_OFFSET(FilterRecord, hostSig, 120, 144);
QB_CHECK_OFFSET(FilterRecord, hostProc, 124, 148);
QB_CHECK_OFFSET(FilterRecord, imageMode, 128, 156);
QB_CHECK_OFFSET(FilterRecord, imageHRes, 132, 160);
QB_CHECK_OFFSET(FilterRecord, imageVRes, 136, 164);
QB_CHECK_OFFSET(FilterRecord, floatCoord, 140, 168);
QB_CHECK_OFFSET(FilterRecord, wholeSize, 144, 172);
QB_CHECK_OFFSET(FilterRecord, monitor, 148, 176);
// 148 plus the 40-byte monitor gives 188 on x86, and 176 + 40 = 216 on x64.
QB_CHECK_OFFSET(FilterRecord, platformData, 188, 216);
QB_CHECK_OFFSET(FilterRecord, bufferProcs, 192, 224);
QB_CHECK_OFFSET(FilterRecord, resourceProcs, 196, 232);
QB_CHECK_OFFSET(FilterRecord, processEvent, 200, 240);
QB_CHECK_OFFSET(FilterRecord, displayPixels, 204, 248);
QB_CHECK_OFFSET(FilterRecord, handleProcs, 208, 256);
QB_CHECK_OFFSET(FilterRecord, supportsDummyChannels, 212, 264);
QB_CHECK_OFFSET(FilterRecord, supportsAlternateLayouts, 213, 265);
QB_CHECK_OFFSET(FilterRecord, wantLayout, 214, 266);
// 216 on x86, after the two Booleans and wantLayout at 212..215.
QB_CHECK_OFFSET(FilterRecord, filterCase, 216, 268);
QB_CHECK_OFFSET(FilterRecord, dummyPlaneValue, 218, 270);
QB_CHECK_OFFSET(FilterRecord, premiereHook, 220, 272);
QB_CHECK_OFFSET(FilterRecord, advanceState, 224, 280);
QB_CHECK_OFFSET(FilterRecord, supportsAbsolute, 228, 288);
QB_CHECK_OFFSET(FilterRecord, wantsAbsolute, 229, 289);
QB_CHECK_OFFSET(FilterRecord, getPropertyObsolete, 232, 292);
QB_CHECK_OFFSET(FilterRecord, cannotUndo, 236, 300);
QB_CHECK_OFFSET(FilterRecord, supportsPadding, 237, 301);
QB_CHECK_OFFSET(FilterRecord, inputPadding, 238, 302);
QB_CHECK_OFFSET(FilterRecord, outputPadding, 240, 304);
QB_CHECK_OFFSET(FilterRecord, maskPadding, 242, 306);
QB_CHECK_OFFSET(FilterRecord, samplingSupport, 244, 308);
QB_CHECK_OFFSET(FilterRecord, reservedByte, 245, 309);
// samplingSupport and reservedByte are at 244 and 245, so the Fixed starts after two pad bytes at
// 248.
QB_CHECK_OFFSET(FilterRecord, inputRate, 248, 312);
QB_CHECK_OFFSET(FilterRecord, maskRate, 252, 316);
QB_CHECK_OFFSET(FilterRecord, colorServices, 256, 320);
QB_CHECK_OFFSET(FilterRecord, inLayerPlanes, 260, 328);
QB_CHECK_OFFSET(FilterRecord, inTransparencyMask, 262, 330);
QB_CHECK_OFFSET(FilterRecord, inLayerMasks, 264, 332);
QB_CHECK_OFFSET(FilterRecord, inInvertedLayerMasks, 266, 334);
QB_CHECK_OFFSET(FilterRecord, inNonLayerPlanes, 268, 336);
QB_CHECK_OFFSET(FilterRecord, outLayerPlanes, 270, 338);
QB_CHECK_OFFSET(FilterRecord, outTransparencyMask, 272, 340);
QB_CHECK_OFFSET(FilterRecord, outLayerMasks, 274, 342);
QB_CHECK_OFFSET(FilterRecord, outInvertedLayerMasks, 276, 344);
QB_CHECK_OFFSET(FilterRecord, outNonLayerPlanes, 278, 346);
QB_CHECK_OFFSET(FilterRecord, absLayerPlanes, 280, 348);
QB_CHECK_OFFSET(FilterRecord, absTransparencyMask, 282, 350);
QB_CHECK_OFFSET(FilterRecord, absLayerMasks, 284, 352);
QB_CHECK_OFFSET(FilterRecord, absInvertedLayerMasks, 286, 354);
QB_CHECK_OFFSET(FilterRecord, absNonLayerPlanes, 288, 356);
QB_CHECK_OFFSET(FilterRecord, inPreDummyPlanes, 290, 358);
QB_CHECK_OFFSET(FilterRecord, inPostDummyPlanes, 292, 360);
QB_CHECK_OFFSET(FilterRecord, outPreDummyPlanes, 294, 362);
QB_CHECK_OFFSET(FilterRecord, outPostDummyPlanes, 296, 364);
QB_CHECK_OFFSET(FilterRecord, inColumnBytes, 300, 368);
QB_CHECK_OFFSET(FilterRecord, inPlaneBytes, 304, 372);
QB_CHECK_OFFSET(FilterRecord, outColumnBytes, 308, 376);
QB_CHECK_OFFSET(FilterRecord, outPlaneBytes, 312, 380);
QB_CHECK_OFFSET(FilterRecord, imageServicesProcs, 316, 384);
QB_CHECK_OFFSET(FilterRecord, propertyProcs, 320, 392);
QB_CHECK_OFFSET(FilterRecord, inTileHeight, 324, 400);
QB_CHECK_OFFSET(FilterRecord, inTileWidth, 326, 402);
QB_CHECK_OFFSET(FilterRecord, inTileOrigin, 328, 404);
QB_CHECK_OFFSET(FilterRecord, absTileHeight, 332, 408);
QB_CHECK_OFFSET(FilterRecord, absTileWidth, 334, 410);
QB_CHECK_OFFSET(FilterRecord, absTileOrigin, 336, 412);
QB_CHECK_OFFSET(FilterRecord, outTileHeight, 340, 416);
QB_CHECK_OFFSET(FilterRecord, outTileWidth, 342, 418);
QB_CHECK_OFFSET(FilterRecord, outTileOrigin, 344, 420);
QB_CHECK_OFFSET(FilterRecord, maskTileHeight, 348, 424);
QB_CHECK_OFFSET(FilterRecord, maskTileWidth, 350, 426);
QB_CHECK_OFFSET(FilterRecord, maskTileOrigin, 352, 428);
QB_CHECK_OFFSET(FilterRecord, descriptorParameters, 356, 432);
QB_CHECK_OFFSET(FilterRecord, errorString, 360, 440);
QB_CHECK_OFFSET(FilterRecord, channelPortProcs, 364, 448);
QB_CHECK_OFFSET(FilterRecord, documentInfo, 368, 456);
QB_CHECK_OFFSET(FilterRecord, sSPBasic, 372, 464);
QB_CHECK_OFFSET(FilterRecord, plugInRef, 376, 472);
// 380 on x86 and 480 on x64, where the SPBasic and plugInRef pointers take 8 bytes each.
QB_CHECK_OFFSET(FilterRecord, depth, 380, 480);
QB_CHECK_OFFSET(FilterRecord, iCCprofileData, 384, 484);
QB_CHECK_OFFSET(FilterRecord, iCCprofileSize, 388, 492);
QB_CHECK_OFFSET(FilterRecord, canUseICCProfiles, 392, 496);
QB_CHECK_OFFSET(FilterRecord, reserved, 396, 500);
// 54 bytes, so the sizes 452 and 556 above hold.
static_assert(sizeof(FilterRecord::reserved) == 54, "FilterRecord reserved tail");
// Checks that pack(4) caps the alignment at 4, even with 8-byte pointers on x64.
static_assert(alignof(FilterRecord) == 4, "FilterRecord packing");
// 4.1: the older layouts keep the same total on x86 and end earlier on x64
// (tail offset + tail length, rounded up to the 4-byte packing)
static_assert(offsetof(FilterRecord, iCCprofileData) == QB_PICK(384, 484) &&
                  ((offsetof(FilterRecord, iCCprofileData) + 66 + 3) & ~size_t(3)) == QB_PICK(452, 552),
              "revision 5.0 layout: uint8[66] tail");
// On x64, 464 + 78 = 542 rounds to 544. On x86, 372 + 78 = 450 rounds to 452, the same total as
// later revisions.
static_assert(offsetof(FilterRecord, sSPBasic) == QB_PICK(372, 464) &&
                  ((offsetof(FilterRecord, sSPBasic) + 78 + 3) & ~size_t(3)) == QB_PICK(452, 544),
              "revision 4.0 layout: uint8[78] tail");

// 4.2: the later fields, relative to the tail start and as absolute offsets
QB_CHECK_OFFSET(FilterRecordTail, hasImageScrap, 0, 0);
// 4 on both targets: hasImageScrap takes bytes 0..3, and pack(4) allows the pointer at 4.
QB_CHECK_OFFSET(FilterRecordTail, bigDocumentData, 4, 4);
QB_CHECK_OFFSET(FilterRecordTail, input3DScene, 8, 12);
QB_CHECK_OFFSET(FilterRecordTail, output3DScene, 12, 20);
QB_CHECK_OFFSET(FilterRecordTail, createNewLayer, 16, 28);
QB_CHECK_OFFSET(FilterRecordTail, iCCWorkingProfileData, 20, 32);
QB_CHECK_OFFSET(FilterRecordTail, iCCWorkingProfileSize, 24, 40);
QB_CHECK_OFFSET(FilterRecordTail, bufferSpace64, 28, 44);
QB_CHECK_OFFSET(FilterRecordTail, maxSpace64, 36, 52);
QB_CHECK_OFFSET(FilterRecordTail, reserved, 44, 60);
static_assert(sizeof(FilterRecordTail::reserved) == 46, "revision 18.0 reserved tail");
// 44 + 46 = 90 rounds to 92 on x86, and 60 + 46 = 106 rounds to 108 on x64.
QB_CHECK_SIZE(FilterRecordTail, 92, 108);
// 396 + 92 = 488 on x86 and 500 + 108 = 608 on x64.
QB_CHECK_SIZE(FilterRecordRevision18, 488, 608);
// The absolute offset is the tail's place in FilterRecordRevision18 plus the field's place in
// FilterRecordTail.
#define QB_CHECK_TAIL(field, x86, x64)                                                                           \
  static_assert(offsetof(FilterRecordRevision18, tail) + offsetof(FilterRecordTail, field) == QB_PICK(x86, x64), \
                "absolute offset of FilterRecord." #field)
QB_CHECK_TAIL(hasImageScrap, 396, 500);
QB_CHECK_TAIL(bigDocumentData, 400, 504);
QB_CHECK_TAIL(input3DScene, 404, 512);
QB_CHECK_TAIL(output3DScene, 408, 520);
QB_CHECK_TAIL(createNewLayer, 412, 528);
QB_CHECK_TAIL(iCCWorkingProfileData, 416, 532);
QB_CHECK_TAIL(iCCWorkingProfileSize, 420, 540);
QB_CHECK_TAIL(bufferSpace64, 424, 544);
QB_CHECK_TAIL(maxSpace64, 432, 552);
// 440 on x86 and 560 on x64. The x64 tail runs 52 bytes past a 556-byte FilterRecord.
QB_CHECK_TAIL(reserved, 440, 560);
#undef QB_CHECK_TAIL

// Identical on both targets because it holds no pointers.
QB_CHECK_SIZE(BigDocumentStruct, 92, 92);
QB_CHECK_OFFSET(BigDocumentStruct, PluginUsing32BitCoordinates, 0, 0);
QB_CHECK_OFFSET(BigDocumentStruct, imageSize32, 4, 4);
QB_CHECK_OFFSET(BigDocumentStruct, filterRect32, 12, 12);
QB_CHECK_OFFSET(BigDocumentStruct, inRect32, 28, 28);
QB_CHECK_OFFSET(BigDocumentStruct, outRect32, 44, 44);
QB_CHECK_OFFSET(BigDocumentStruct, maskRect32, 60, 60);
QB_CHECK_OFFSET(BigDocumentStruct, floatCoord32, 76, 76);
QB_CHECK_OFFSET(BigDocumentStruct, wholeSize32, 84, 84);

// Section 5: BufferProcs
QB_CHECK_SIZE(BufferProcs, 24, 48);
// Natural alignment, not pack(4), so x64 pointers start at 8.
QB_CHECK_OFFSET(BufferProcs, bufferProcsVersion, 0, 0);
QB_CHECK_OFFSET(BufferProcs, numBufferProcs, 2, 2);
QB_CHECK_OFFSET(BufferProcs, allocateProc, 4, 8);
QB_CHECK_OFFSET(BufferProcs, lockProc, 8, 16);
QB_CHECK_OFFSET(BufferProcs, unlockProc, 12, 24);
QB_CHECK_OFFSET(BufferProcs, freeProc, 16, 32);
QB_CHECK_OFFSET(BufferProcs, spaceProc, 20, 40);

// Section 6: HandleProcs
QB_CHECK_SIZE(HandleProcs, 36, 72);
// Same pattern as BufferProcs: the pointers start at 4 or 8 and step by pointer size.
QB_CHECK_OFFSET(HandleProcs, handleProcsVersion, 0, 0);
QB_CHECK_OFFSET(HandleProcs, numHandleProcs, 2, 2);
QB_CHECK_OFFSET(HandleProcs, newProc, 4, 8);
QB_CHECK_OFFSET(HandleProcs, disposeProc, 8, 16);
QB_CHECK_OFFSET(HandleProcs, getSizeProc, 12, 24);
QB_CHECK_OFFSET(HandleProcs, setSizeProc, 16, 32);
QB_CHECK_OFFSET(HandleProcs, lockProc, 20, 40);
QB_CHECK_OFFSET(HandleProcs, unlockProc, 24, 48);
QB_CHECK_OFFSET(HandleProcs, recoverSpaceProc, 28, 56);
QB_CHECK_OFFSET(HandleProcs, disposeRegularHandleProc, 32, 64);

// Section 7: AboutRecord
QB_CHECK_SIZE(AboutRecord, 256, 272);
// AboutRecord's pointer offsets step by 4 on x86 and 8 on x64.
QB_CHECK_OFFSET(AboutRecord, platformData, 0, 0);
QB_CHECK_OFFSET(AboutRecord, sSPBasic, 4, 8);
QB_CHECK_OFFSET(AboutRecord, plugInRef, 8, 16);
QB_CHECK_OFFSET(AboutRecord, reserved, 12, 24);
static_assert(sizeof(AboutRecord::reserved) == 244, "AboutRecord reserved");

// Section 8.1: PIDescriptorParameters
QB_CHECK_SIZE(PIDescriptorParameters, 20, 32);
// The int16 fields occupy 0..5 and descriptor starts at 8 on both targets.
QB_CHECK_OFFSET(PIDescriptorParameters, descriptorParametersVersion, 0, 0);
QB_CHECK_OFFSET(PIDescriptorParameters, playInfo, 2, 2);
QB_CHECK_OFFSET(PIDescriptorParameters, recordInfo, 4, 4);
QB_CHECK_OFFSET(PIDescriptorParameters, descriptor, 8, 8);
QB_CHECK_OFFSET(PIDescriptorParameters, writeDescriptorProcs, 12, 16);
QB_CHECK_OFFSET(PIDescriptorParameters, readDescriptorProcs, 16, 24);

// Section 8.2: ReadDescriptorProcs
QB_CHECK_SIZE(ReadDescriptorProcs, 76, 152);
// The read procedures follow at pointer steps: 4 and 8 for the first.
QB_CHECK_OFFSET(ReadDescriptorProcs, readDescriptorProcsVersion, 0, 0);
QB_CHECK_OFFSET(ReadDescriptorProcs, numReadDescriptorProcs, 2, 2);
QB_CHECK_OFFSET(ReadDescriptorProcs, openReadDescriptorProc, 4, 8);
QB_CHECK_OFFSET(ReadDescriptorProcs, closeReadDescriptorProc, 8, 16);
QB_CHECK_OFFSET(ReadDescriptorProcs, getKeyProc, 12, 24);
QB_CHECK_OFFSET(ReadDescriptorProcs, getIntegerProc, 16, 32);
QB_CHECK_OFFSET(ReadDescriptorProcs, getFloatProc, 20, 40);
QB_CHECK_OFFSET(ReadDescriptorProcs, getUnitFloatProc, 24, 48);
QB_CHECK_OFFSET(ReadDescriptorProcs, getBooleanProc, 28, 56);
QB_CHECK_OFFSET(ReadDescriptorProcs, getTextProc, 32, 64);
QB_CHECK_OFFSET(ReadDescriptorProcs, getAliasProc, 36, 72);
QB_CHECK_OFFSET(ReadDescriptorProcs, getEnumeratedProc, 40, 80);
QB_CHECK_OFFSET(ReadDescriptorProcs, getClassProc, 44, 88);
QB_CHECK_OFFSET(ReadDescriptorProcs, getSimpleReferenceProc, 48, 96);
QB_CHECK_OFFSET(ReadDescriptorProcs, getObjectProc, 52, 104);
QB_CHECK_OFFSET(ReadDescriptorProcs, getCountProc, 56, 112);
QB_CHECK_OFFSET(ReadDescriptorProcs, getStringProc, 60, 120);
QB_CHECK_OFFSET(ReadDescriptorProcs, getPinnedIntegerProc, 64, 128);
QB_CHECK_OFFSET(ReadDescriptorProcs, getPinnedFloatProc, 68, 136);
QB_CHECK_OFFSET(ReadDescriptorProcs, getPinnedUnitFloatProc, 72, 144);

// Section 8.3: WriteDescriptorProcs
QB_CHECK_SIZE(WriteDescriptorProcs, 68, 136);
// The write procedures follow the same pattern as the read ones.
QB_CHECK_OFFSET(WriteDescriptorProcs, writeDescriptorProcsVersion, 0, 0);
QB_CHECK_OFFSET(WriteDescriptorProcs, numWriteDescriptorProcs, 2, 2);
QB_CHECK_OFFSET(WriteDescriptorProcs, openWriteDescriptorProc, 4, 8);
QB_CHECK_OFFSET(WriteDescriptorProcs, closeWriteDescriptorProc, 8, 16);
QB_CHECK_OFFSET(WriteDescriptorProcs, putIntegerProc, 12, 24);
QB_CHECK_OFFSET(WriteDescriptorProcs, putFloatProc, 16, 32);
QB_CHECK_OFFSET(WriteDescriptorProcs, putUnitFloatProc, 20, 40);
QB_CHECK_OFFSET(WriteDescriptorProcs, putBooleanProc, 24, 48);
QB_CHECK_OFFSET(WriteDescriptorProcs, putTextProc, 28, 56);
QB_CHECK_OFFSET(WriteDescriptorProcs, putAliasProc, 32, 64);
QB_CHECK_OFFSET(WriteDescriptorProcs, putEnumeratedProc, 36, 72);
QB_CHECK_OFFSET(WriteDescriptorProcs, putClassProc, 40, 80);
QB_CHECK_OFFSET(WriteDescriptorProcs, putSimpleReferenceProc, 44, 88);
QB_CHECK_OFFSET(WriteDescriptorProcs, putObjectProc, 48, 96);
QB_CHECK_OFFSET(WriteDescriptorProcs, putCountProc, 52, 104);
QB_CHECK_OFFSET(WriteDescriptorProcs, putStringProc, 56, 112);
QB_CHECK_OFFSET(WriteDescriptorProcs, putScopedClassProc, 60, 120);
QB_CHECK_OFFSET(WriteDescriptorProcs, putScopedObjectProc, 64, 128);

// Section 8.4: PIDescriptorSimpleReference
QB_CHECK_SIZE(PIDescriptorSimpleReference, 276, 276);
// keyData fields at 8, 264, 268 and 272 on both targets.
QB_CHECK_OFFSET(PIDescriptorSimpleReference, desiredClass, 0, 0);
QB_CHECK_OFFSET(PIDescriptorSimpleReference, keyForm, 4, 4);
QB_CHECK_OFFSET(PIDescriptorSimpleReference, keyData.name, 8, 8);
QB_CHECK_OFFSET(PIDescriptorSimpleReference, keyData.index, 264, 264);
QB_CHECK_OFFSET(PIDescriptorSimpleReference, keyData.type, 268, 268);
QB_CHECK_OFFSET(PIDescriptorSimpleReference, keyData.value, 272, 272);

// Section 9: PSPixelMap (through version 3) and PSPixelMask
QB_CHECK_SIZE(PSPixelMap, 68, 88);
// PSPixelMap offsets split at baseAddr: 36 on x86, 40 on x64.
QB_CHECK_OFFSET(PSPixelMap, version, 0, 0);
QB_CHECK_OFFSET(PSPixelMap, bounds, 4, 4);
QB_CHECK_OFFSET(PSPixelMap, imageMode, 20, 20);
QB_CHECK_OFFSET(PSPixelMap, rowBytes, 24, 24);
QB_CHECK_OFFSET(PSPixelMap, colBytes, 28, 28);
QB_CHECK_OFFSET(PSPixelMap, planeBytes, 32, 32);
QB_CHECK_OFFSET(PSPixelMap, baseAddr, 36, 40);
QB_CHECK_OFFSET(PSPixelMap, mat, 40, 48);
QB_CHECK_OFFSET(PSPixelMap, masks, 44, 56);
QB_CHECK_OFFSET(PSPixelMap, maskPhaseRow, 48, 64);
QB_CHECK_OFFSET(PSPixelMap, maskPhaseCol, 52, 68);
QB_CHECK_OFFSET(PSPixelMap, pixelOverlays, 56, 72);
QB_CHECK_OFFSET(PSPixelMap, colorManagementOptions, 60, 80);
QB_CHECK_OFFSET(PSPixelMap, depth, 64, 84);
// maskData is aligned to 8 on x64, after next at 0.
QB_CHECK_SIZE(PSPixelMask, 20, 32);
QB_CHECK_OFFSET(PSPixelMask, next, 0, 0);
QB_CHECK_OFFSET(PSPixelMask, maskData, 4, 8);
QB_CHECK_OFFSET(PSPixelMask, rowBytes, 8, 16);
QB_CHECK_OFFSET(PSPixelMask, colBytes, 12, 20);
QB_CHECK_OFFSET(PSPixelMask, maskDescription, 16, 24);

// Section 10: SPBasicSuite
QB_CHECK_SIZE(SPBasicSuite, 28, 56);
// The first suite entry sits at 0; the rest step by pointer size.
QB_CHECK_OFFSET(SPBasicSuite, AcquireSuite, 0, 0);
QB_CHECK_OFFSET(SPBasicSuite, ReleaseSuite, 4, 8);
QB_CHECK_OFFSET(SPBasicSuite, IsEqual, 8, 16);
QB_CHECK_OFFSET(SPBasicSuite, AllocateBlock, 12, 24);
QB_CHECK_OFFSET(SPBasicSuite, FreeBlock, 16, 32);
QB_CHECK_OFFSET(SPBasicSuite, ReallocateBlock, 20, 40);
QB_CHECK_OFFSET(SPBasicSuite, Undefined, 24, 48);

// Section 12: property list records
QB_CHECK_SIZE(FilterCaseInfo, 4, 4);
// One byte per field under pack(1).
QB_CHECK_OFFSET(FilterCaseInfo, inputHandling, 0, 0);
QB_CHECK_OFFSET(FilterCaseInfo, outputHandling, 1, 1);
QB_CHECK_OFFSET(FilterCaseInfo, flags1, 2, 2);
QB_CHECK_OFFSET(FilterCaseInfo, flags2, 3, 3);
// scopeString sits at 14 with no padding before it.
QB_CHECK_OFFSET(PITerminology, version, 0, 0);
QB_CHECK_OFFSET(PITerminology, classID, 4, 4);
QB_CHECK_OFFSET(PITerminology, eventID, 8, 8);
QB_CHECK_OFFSET(PITerminology, terminologyID, 12, 12);
QB_CHECK_OFFSET(PITerminology, scopeString, 14, 14);
// pack(2) gives 10 bytes.
QB_CHECK_SIZE(PIPropertyListHeader, 10, 10);
QB_CHECK_OFFSET(PIPropertyListHeader, reserved, 0, 0);
QB_CHECK_OFFSET(PIPropertyListHeader, version, 2, 2);
QB_CHECK_OFFSET(PIPropertyListHeader, count, 6, 6);
// Four 32-bit fields at 0, 4, 8 and 12.
QB_CHECK_SIZE(PIProperty, 16, 16);
QB_CHECK_OFFSET(PIProperty, vendorID, 0, 0);
QB_CHECK_OFFSET(PIProperty, propertyKey, 4, 4);
QB_CHECK_OFFSET(PIProperty, propertyID, 8, 8);
QB_CHECK_OFFSET(PIProperty, propertyLength, 12, 12);

#undef QB_CHECK_SIZE
#undef QB_CHECK_OFFSET
#undef QB_PICK

/* Resource and control ids of the module's dialogs, shared by the .rc files and
   the dialog code (plain #defines, so that windres reads them too). */
#ifndef QB_RESOURCE_IDS_H
#define QB_RESOURCE_IDS_H

/* Main dialog VEVAREDERAZIZERUD: buttons. */
#define QB_IDC_OK 3
#define QB_IDC_CANCEL 2
#define QB_IDC_LOGO 16
#define QB_IDC_SAVE 22
#define QB_IDC_RANDOMIZE 23
#define QB_IDC_LOAD 24
#define QB_IDC_ZOOM_IN 32
#define QB_IDC_ZOOM_OUT 33
#define QB_IDC_ZOOM_FULL 34
#define QB_IDC_NEXT_GLUE 36
#define QB_IDC_PRESETS_PAGE 42
#define QB_IDC_UNDO 52
#define QB_IDC_RANDOM_SEED 54
#define QB_IDC_DICE_THIRD 55
#define QB_IDC_DICE_TENTH 56
#define QB_IDC_RESET 74
#define QB_IDC_PSD 75
#define QB_IDC_INFO 76

/* Sliders and their number boxes. */
#define QB_IDC_STRIPES 6
#define QB_IDC_OVERLAP 10
#define QB_IDC_DOUBLURE 11
#define QB_IDC_COLOR 12
#define QB_IDC_SOFTNESS 13
#define QB_IDC_ZOOM 31
#define QB_IDC_WARPING 41
#define QB_IDC_COMPLEXITY 45
#define QB_IDC_HUE 46
#define QB_IDC_OVERLAP_BOX 7
#define QB_IDC_ZOOM_BOX 8
#define QB_IDC_STRIPES_BOX 21
#define QB_IDC_DOUBLURE_BOX 27
#define QB_IDC_COLOR_BOX 28
#define QB_IDC_SOFTNESS_BOX 29
#define QB_IDC_WARPING_BOX 40
#define QB_IDC_HUE_BOX 48
#define QB_IDC_COMPLEXITY_BOX 50

/* Drop-down lists. */
#define QB_IDC_SHAPE 4
#define QB_IDC_GLUE 26
#define QB_IDC_MERGE 43
#define QB_IDC_STRIPE_KIND 51

/* Painted labels, preview frame, memory dots and their thumbnail. */
#define QB_IDC_LABEL_OVERLAP 14
#define QB_IDC_LABEL_DOUBLURE 15
#define QB_IDC_LABEL_STRIPES 17
#define QB_IDC_PREVIEW_FRAME 18
#define QB_IDC_LABEL_COLOR 19
#define QB_IDC_LABEL_SOFTNESS 20
#define QB_IDC_LABEL_GLUE 25
#define QB_IDC_LABEL_ZOOM 30
#define QB_IDC_PRESET_NAME 35
#define QB_IDC_LABEL_SHAPE 38
#define QB_IDC_LABEL_WARPING 39
#define QB_IDC_LABEL_MERGE 44
#define QB_IDC_LABEL_HUE 47
#define QB_IDC_LABEL_COMPLEXITY 49
#define QB_IDC_LABEL_STRIPE_KIND 53
#define QB_IDC_DOT_THUMBNAIL 119
#define QB_IDC_FIRST_DOT 121
#define QB_IDC_LAST_DOT 145

/* PSD size dialog CHOOSEPSDWITHSIZE (OK and Cancel are 1 and 2). */
#define QB_IDC_PSD_SAME_SIZE 10
#define QB_IDC_PSD_SAME_PROPORTIONS 11
#define QB_IDC_PSD_CUSTOM_SIZE 12
#define QB_IDC_PSD_WIDTH 3
#define QB_IDC_PSD_HEIGHT 4

/* Progress dialog ZELTO_PROGRESS. */
#define QB_IDC_PROGRESS_PERCENT 2
#define QB_IDC_PROGRESS_STATUS 3

/* About box ABOUTBOX and info picture VIRNO_INFO_BOX: a click on a picture ends
   the dialog with the picture's id. */
#define QB_IDC_ABOUT_WEBSITE 5
#define QB_IDC_ABOUT_BANNER 6
#define QB_IDC_ABOUT_MAKER 7
#define QB_IDC_ABOUT_EMBLEM 8
#define QB_IDC_INFO_PICTURE 9

/* Child template of the settings open dialog (FANCY_OPEN4 / FANCY_OPEN2). */
#define QB_IDC_OPEN_STANDARD 1119
#define QB_IDC_OPEN_PREVIEW 123

/* Bitmaps. */
#define QB_BMP_TRACK_COOL 101
#define QB_BMP_TRACK_WARM 102
#define QB_BMP_SLIDER_THUMB 120
#define QB_BMP_ABOUT_MAKER 127
#define QB_BMP_ABOUT_EMBLEM 136
#define QB_BMP_ABOUT_BANNER 162
#define QB_BMP_INFO 167
#define QB_BMP_LOGO 183
#define QB_BMP_DOT_CURRENT 202
#define QB_BMP_DOT_EMPTY 203
#define QB_BMP_DOT_206 206
#define QB_BMP_DOT_207 207
#define QB_BMP_DOT_CURRENT_KEPT 208
#define QB_BMP_DOT_EMPTY_PRESSED 210
#define QB_BMP_DOT_CURRENT_PRESSED 211
#define QB_BMP_DOT_CURRENT_KEPT_PRESSED 212
#define QB_BMP_DOT_STORED 213
#define QB_BMP_DOT_STORED_PRESSED 214
#define QB_BMP_DOT_KEPT 215
#define QB_BMP_DOT_KEPT_PRESSED 216
#define QB_BMP_DOT_THUMBNAIL_FRAME 217
#define QB_BMP_SKIN 239

/* Cursors. */
#define QB_CUR_GRAB 107
#define QB_CUR_HAND 108

/* Icons of the icon buttons; the 32-bit module has its own Randomize, zoom-in
   and zoom-out icons. */
#define QB_ICO_ZOOM_IN 5
#define QB_ICO_ALERT 148
#define QB_ICO_DICE_THIRD 168
#define QB_ICO_DICE_TENTH 169
#define QB_ICO_RANDOMIZE_32 171
#define QB_ICO_RANDOM_SEED 186
#define QB_ICO_RESET 225
#define QB_ICO_NEXT_GLUE 231
#define QB_ICO_PSD 232
#define QB_ICO_INFO 235
#define QB_ICO_PRESETS_PAGE 236
#define QB_ICO_RANDOMIZE 237
#define QB_ICO_ZOOM_OUT_32 238
#define QB_ICO_ZOOM_IN_32 239
#define QB_ICO_SAVE 241
#define QB_ICO_LOAD 240
#define QB_ICO_UNDO 242
#define QB_ICO_ZOOM_OUT 243

#ifndef RC_INVOKED
/* The icons' own sizes: each fits inside its button's face. Load them at this
   size (LoadImage with 0, 0 gives the same) rather than at the system's icon
   size, which would stretch them. */
constexpr int kWideIconWidth = 64; /* the 70 x 29 buttons */
constexpr int kWideIconHeight = 24;
constexpr int kWideIconHeight32 = 23;  /* icon 171 */
constexpr int kZoomIconSize = 11;      /* icons 5 and 243 */
constexpr int kZoomIconSize32 = 9;     /* icons 239 and 238 */
constexpr int kNextGlueIconWidth = 11; /* icon 231 */
constexpr int kNextGlueIconHeight = 10;
constexpr int kPresetsPageIconSize = 10; /* icon 236 */
constexpr int kInfoIconSize = 18;        /* icon 235 */
#endif

#endif

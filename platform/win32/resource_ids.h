/* The numbers of the Win32 runtime's resources, shared by velmora.rc and
   the C++ code: plain #defines, as windres reads this file too. */
#pragma once

/* String 1: the screen saver's description, shown in the Windows list. */
#define IDS_DESCRIPTION 1

/* Icon groups 1 and 100 (the screen-saver convention's ID_APP) both list
   the program icon's images, icons 30001 (32 x 32), 30002 (16 x 16),
   30003 (48 x 48) and 30004 (256 x 256); group 1, the lowest, is the
   file's icon in the shell. */
#define IDI_PROGRAM_FILE 1
#define IDI_PROGRAM 100
#define IDI_PROGRAM_32 30001
#define IDI_PROGRAM_16 30002
#define IDI_PROGRAM_48 30003
#define IDI_PROGRAM_256 30004

/* The pictures, as their files (RCDATA): 1000 x set + 10 x holder +
   index, the sets numbered by their scale (1, 2 and 4: the table's own
   files and those rendered at twice and four times their size), the
   holders Imag 0, Image1 1, Image2 2, Image3 3, Image4 4, Image5 5,
   Image7 7. The names below are those of the first set. */
#define IDR_PICTURE_BASE 1000
#define IDR_IMAG 1000
#define IDR_IMAGE1 1010
#define IDR_IMAGE2 1020
#define IDR_IMAGE3 1030
#define IDR_IMAGE4 1040
#define IDR_IMAGE5 1050
#define IDR_IMAGE7 1070
/* The invisible 8 x 8 pointer picture (an icon file). */
#define IDR_POINTER 1100

/* The sounds: type "CUSTOM", language 1049, numbers 101 to 103. */
#define IDR_SOUND_HOUR 101
#define IDR_SOUND_HALF_HOUR 102
#define IDR_SOUND_QUARTER 103

/* The options dialog Form2 and its controls. */
#define IDD_OPTIONS 200
#define IDC_FRAME1 201
#define IDC_FRAME2 202
/* Check1, Check2, ...: 211 on, one a switch; made when the dialog opens. */
#define IDC_CHECK1 211
/* Command1 (Ok) and Command2 (Cancel) are IDOK and IDCANCEL. */
#define IDC_COMMAND3 220

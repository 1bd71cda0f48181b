// What a child tells its parent through OnNotify (the code beside the child's ID), and the
// keys the widgets read, as the input device's scan codes.
#pragma once

enum ENotifyCode : int {
    // A push button: ENTER pressed while it has the focus.
    kNotifyButtonEnter = 0,
    // A list box: the left button pressed in it, whether or not a row was hit.
    kNotifyListPress = 3,
    // A push button: the left button released over it.
    kNotifyClick = 4,
    // A list box: a double click, which dialogs take as their OK.
    kNotifyDoubleClick = 5,
    // A list box or an edit field: ENTER pressed.
    kNotifyEnter = 10,
    // An edit field: a character typed while the text holds its maximum length.
    kNotifyEditFull = 11,
    // An edit field: BACKSPACE pressed on an empty text.
    kNotifyEditEmpty = 12,
    // A list box: DELETE pressed.
    kNotifyDelete = 14,
    // A slider: the pointer or a key set its position (told also when it stayed).
    kNotifySliderMoved = 0,
    // A value chooser: stepped by the mouse, a key or an arrow (told also when it stayed).
    kNotifyChoiceChanged = 1,
    // A scroll button: one more step while it is held.
    kNotifyRepeat = 0,
};

enum EKeyCode : int {
    kKeyBackspace = 14,
    kKeyTab = 15,
    kKeyEnter = 28,
    kKeyArrowUp = 200,
    kKeyArrowLeft = 203,
    kKeyArrowRight = 205,
    kKeyArrowDown = 208,
    kKeyDelete = 211,
};

// Mouse button 0 is the left one.
constexpr int kLeftButton = 0;

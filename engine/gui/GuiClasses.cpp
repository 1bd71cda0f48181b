/*
 * Gives CWnd and each of the five widget classes its runtime class record with its parent class,
 * the chain IsWindowClass walks; RegisterGuiClasses itself does nothing.
 */
#include "engine/gui/GuiClasses.h"

#include "engine/gui/Button.h"
#include "engine/gui/Dlg.h"
#include "engine/gui/Edit.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/SliderCtrl.h"
#include "engine/gui/Wnd.h"

IMPLEMENT_RUNTIME_CLASS(CWnd, CObject)
IMPLEMENT_RUNTIME_CLASS(CDlg, CWnd)
IMPLEMENT_RUNTIME_CLASS(CListBox, CWnd)
IMPLEMENT_RUNTIME_CLASS(CButton, CWnd)
IMPLEMENT_RUNTIME_CLASS(CSliderCtrl, CWnd)
IMPLEMENT_RUNTIME_CLASS(CEdit, CWnd)

void RegisterGuiClasses() {}

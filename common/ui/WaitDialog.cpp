/*
 * Forwards the wait guard's calls to the shared system UI, which shows, updates and removes the
 * frmProgress window that m_window points to while it exists.
 */
#include "common/ui/WaitDialog.h"

#include "common/ui/clsSystemUI.h"
#include "common/ui/frmProgress.h"

WaitDialog::WaitDialog(const QString& caption, const QString& message, bool showBar, bool showCancel)
{
    SysUI().WaitDlgShow(m_window, caption, message, showBar, showCancel);
}

bool WaitDialog::cancelled() const { return m_window && m_window->m_bCancel; }

bool WaitDialog::goOn() const { return m_window ? m_window->report(-1) : true; }

void WaitDialog::update(int percent) const { SysUI().WaitDlgUpdate(m_window, percent); }

void WaitDialog::remove()
{
    if (m_window)
        SysUI().WaitDlgRemove(m_window);
}

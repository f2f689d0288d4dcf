/*
 * Shows the exception being handled as a message box, by rethrowing it and catching it by type.
 * The outer try swallows a failure of the showing itself, since an exception leaving this noexcept
 * function would end the program.
 */
#include "ui/guard.h"

#include <QString>
#include <exception>
#include <new>

#include "core/base/error.h"
#include "imaging/picture_files.h"
#include "ui/dialogs.h"

namespace tilemond {

namespace {

constexpr char kErrorCaption[] = "Tilemond";

void ShowError(QWidget* parent, const QString& text) {
  ShowMessage(parent, text, QString::fromLatin1(kErrorCaption), MessageIcon::kError);
}

}  // namespace

void ShowCurrentException(QWidget* parent) noexcept {
  try {
    try {
      // With no exception being handled, this would call std::terminate.
      throw;
    } catch (const PictureRefused& refused) {
      ShowMessage(parent, QString::fromStdString(Sentence(refused)),
                  QString::fromStdString(refused.caption()));
    } catch (const Error& error) {
      ShowError(parent, QString::fromStdString(Sentence(error)));
    } catch (const std::bad_alloc&) {
      // Caught ahead of std::exception, its base class, which would show the bare what() text
      // instead.
      ShowError(parent, QStringLiteral("There is not enough memory for this operation."));
    } catch (const std::exception& error) {
      ShowError(parent, QString::fromStdString(error.what()));
    } catch (...) {
      ShowError(parent, QStringLiteral("An unknown error occurred."));
    }
  } catch (...) {
    // Showing the box failed too (no memory left for it); the window stays as it is.
  }
}

}  // namespace tilemond

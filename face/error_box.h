#pragma once
// The modal box that shows a pending calculator error: the stop icon, no title, the error's two lines and
// one "Ok" button. The presenter is injectable so that tests never wait on a box.

#include <QString>

#include <functional>
#include <string_view>

class ErrorBox {
  public:
    /// Shows a box with this text and returns once the user has closed it.
    using Presenter = std::function<void(const QString& text)>;

    explicit ErrorBox(Presenter present = modalBox);

    /// Shows the two lines of an error, the title line first; returns once the box is closed.
    void show(std::string_view title, std::string_view message) const;

    /// The box's text: the title, a line end, the message.
    static QString messageText(std::string_view title, std::string_view message);
    /// The application's box: stop icon, empty title, the text and an "Ok" button, modal over the active
    /// window.
    static void modalBox(const QString& text);

  private:
    Presenter present_;
};

/*
 * Gives windows and labels a common look: a set background colour and an 11-pixel Verdana font for
 * a window, a grey and optionally bold or resized font for a label, and captions that resize the
 * label to their text. Set_Caption_Within cuts a caption with an ellipsis at a maximum width and
 * puts the whole text in the tooltip only when it was cut.
 */
#include "Window_Style.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace vo {

void Apply_Window_Style(QWidget* Window) {
    QPalette Palette = Window->palette();
    Palette.setColor(QPalette::Window, QColor(248, 247, 237));
    Window->setPalette(Palette);
    // Without auto fill the palette's Window colour is not painted behind the widget, so the
    // colour set above would not show.
    Window->setAutoFillBackground(true);
    QFont Font(QStringLiteral("Verdana"));
    // Where there is no Verdana, another sans-serif face, not the system's first serif one.
    Font.setStyleHint(QFont::SansSerif);
    Font.setPixelSize(11);
    Window->setFont(Font);
}

void Style_Grey_Label(QLabel* Label, bool Bold, int Pixel_Size) {
    QPalette Palette = Label->palette();
    Palette.setColor(QPalette::WindowText, QColor(96, 96, 96));
    Label->setPalette(Palette);
    QFont Font = Label->font();
    Font.setBold(Bold);
    // A size of zero or less keeps the label's current size, so only the boldness changes.
    if (Pixel_Size > 0)
        Font.setPixelSize(Pixel_Size);
    Label->setFont(Font);
}

void Set_Caption(QLabel* Label, const QString& Text) {
    Label->setText(Text);
    // adjustSize makes the label's geometry follow its new text, which the width check in
    // Set_Caption_Within reads.
    Label->adjustSize();
}

void Set_Caption_Within(QLabel* Label, const QString& Text, int Max_Width, const QString& Link) {
    const QString Shown = Label->fontMetrics().elidedText(Text, Qt::ElideRight, Max_Width);
    // An empty tooltip when the text fits clears the one left by an earlier, longer caption.
    Label->setToolTip(Shown == Text ? QString() : Text);
    if (Link.isEmpty())
        Set_Caption(Label, Shown);
    else
        Set_Caption(Label,
                    QStringLiteral("<a href=\"%1\">%2</a>").arg(Link.toHtmlEscaped(), Shown.toHtmlEscaped()));
    // The label may still come out wider than the limit, so it is cut back to Max_Width.
    if (Label->width() > Max_Width)
        Label->resize(Max_Width, Label->height());
}

} // namespace vo

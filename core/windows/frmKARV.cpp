#include "core/windows/frmKARV.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/windows/formsize.h"
#include "platform/system.h"

#include <QFont>

namespace core {

namespace {

QLabel* makeLabel(QWidget* parent, int l, int t, int w, int h, const QString& colour, const QFont& font)
{
    auto* label = new QLabel(parent);
    plat::Form::placeTwips(label, l, t, w, h);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    label->setWordWrap(true);
    return label;
}

} // namespace

frmKARV::frmKARV()
{
    setWindowTitle(QStringLiteral("Pellaro"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("frmKARV { background: #000080; }"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    setPalette(pal);
    setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    // Wider than designed, about the same centre: the metric twin of the heading
    // face runs a little wider than the box allowed.
    lbltxt[0] = makeLabel(this, 2180, 360, 5015, 1335, QStringLiteral("yellow"),
                          plat::designFont(QStringLiteral("Times New Roman"), 63.75, true));
    lbltxt[0]->setText(QStringLiteral("K A R V"));
    lbltxt[0]->setWordWrap(false); // the heading is one line, even where the face runs wide
    lbltxt[1] = makeLabel(this, 1185, 3000, 7005, 1095, QStringLiteral("#00ff00"),
                          plat::designFont(QStringLiteral("Arial"), 27.75, true));
    lbltxt[4] = makeLabel(this, 3060, 5040, 3255, 495, QStringLiteral("white"),
                          plat::designFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    lbltxt[5] = makeLabel(this, 1800, 5400, 5775, 495, QStringLiteral("white"),
                          plat::designFont(QStringLiteral("MS Sans Serif"), 13.5, false));

    cmdOK = new QPushButton(this);
    placeTwips(cmdOK, 4320, 6000, 1095, 375);
    connect(cmdOK, &QPushButton::clicked, this, &frmKARV::cmdOK_Click);

    txtWin = new QPlainTextEdit(this);
    placeTwips(txtWin, 8520, 5400, 495, 375);
    txtWin->setReadOnly(true);
    txtWin->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtWin->setFont(plat::designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    txtWin->hide();

    txtMore = new QLineEdit(this);
    placeTwips(txtMore, 7440, 6000, 1815, 255);
    txtMore->setFrame(false);
    txtMore->setReadOnly(true);
    txtMore->setStyleSheet(QStringLiteral("color: white; background: #000080;"));
    txtMore->setText(QStringLiteral(" Please use scrollbar"));
    txtMore->hide();
}

void frmKARV::onLoad()
{
    SizeFormToScreen(this, 0.81f);
    placeTwips(txtWin, 240, 240, 9015, 5745);
    lbltxt[1]->setText(QStringLiteral("Pellaro"));
    lbltxt[4]->setText(QStringLiteral("Version %1").arg(QStringLiteral(PELLARO_VERSION)));
    lbltxt[5]->setText(QStringLiteral("Ion, pH and redox measurement"));
    if (cmdOK->text().isEmpty())
        cmdOK->setText(QStringLiteral("Ok"));
}

void frmKARV::cmdOK_Click()
{
    if (cmdOK->text() == QLatin1String("Start")) {
        if (plat::windows().isRegistered(QStringLiteral("frmtxt")))
            plat::windows().showModeless(QStringLiteral("frmtxt"));
        cmdOK->setText(QStringLiteral("Ok"));
    }
    unloadSelf();
}

namespace {
frmKARV* karv() { return plat::FormRegistry::instance().get<frmKARV>(QStringLiteral("frmKARV")); }
}

void ShowSplash()
{
    frmKARV* f = karv();
    f->cmdOK->setVisible(true);
    f->cmdOK->setText(QStringLiteral("Start"));
    plat::windows().showModeless(QStringLiteral("frmKARV"));
}

void ShowAboutBox()
{
    karv()->cmdOK->setVisible(true);
    plat::windows().showModal(QStringLiteral("frmKARV"));
}

void ShowSplashAfterBack() { plat::windows().showModeless(QStringLiteral("frmKARV")); }

void ShowTextViewer(const QString& text)
{
    frmKARV* f = karv();
    f->txtWin->setPlainText(text);
    f->cmdOK->setVisible(true);
    f->txtWin->setVisible(true);
    plat::Form::placeTwips(f->txtWin, 240, 240, 9015, 5745);
    f->txtMore->setVisible(true);
    plat::windows().showModal(QStringLiteral("frmKARV"));
}

void Main()
{
    StartUp();
    ShowSplash();
}

PELLARO_REGISTER_FORM(frmKARV);

} // namespace core

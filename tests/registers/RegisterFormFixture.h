#pragma once

#include <QApplication>
#include <QTest>

#include "core/config/Config.h"
#include "core/permissions/Permissao.h"
#include "platform/ui/ScriptedModalSeam.h"
#include "shell/forms/RegisterRights.h"
#include "tests/registers/RegistersFixture.h"

// A register fixture for the forms: the company's parameters, the global Config, a scripted seam
// for message boxes and a user holding every right unless a test takes some away.
class RegisterFormFixture : public RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        OtherStationRun(*database_, QStringLiteral("insert into TABPARAM (ACODEMPRESA) values ('1');\ncommit;"));
        CreateGlobalConfig();
        SetRights(TPermissao::MaskAcessar() | TPermissao::MaskIncluir() | TPermissao::MaskGravar()
                  | TPermissao::MaskExcluir());
    }

    void TearDown() override
    {
        SetRegisterRightsProvider(nullptr);
        FreeGlobalConfig();
        RegistersFixture::TearDown();
    }

    void SetRights(qint32 mask)
    {
        SetRegisterRightsProvider([mask](const QString& codigo) { return TPermissao::Create(codigo, QString(), mask); });
    }

    template <typename Form>
    static std::unique_ptr<Form> Show()
    {
        auto form = std::make_unique<Form>();
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        QApplication::setActiveWindow(form.get());
        return form;
    }

    // Types the text into the edit and leaves it, as the clerk does.
    static void TypeAndLeave(QWidget* edit, const QString& text, QWidget* next)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
        next->setFocus();
    }

    // A key typed where the focus is, as the clerk types it.
    static void Key(QWidget* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && form->isAncestorOf(focused) ? focused : form, key, modifiers);
    }

    QStringList Texts()
    {
        QStringList texts;
        for (const TMessageRequest& message : seam_->Messages())
            texts << message.Text;
        return texts;
    }

    TModalSeamScope seam_;
};

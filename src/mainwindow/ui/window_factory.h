#pragma once

// The program's other windows, each made the first time it is asked for and
// kept until the main window closes. A window reads its settings section
// when it is made and writes it when it is destroyed; CloseAll destroys them
// newest first, after the main window has written its own settings.

#include "dialogs/editor_options.h"
#include "model/database.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace kestrin {

class WindowFactory
{
  public:
    // The editor options are the main window's (not copied; the editors read
    // them at every show).
    WindowFactory(QWidget* owner, Database& database, const EditorOptions& editorOptions)
        : owner_(owner), database_(database), editorOptions_(editorOptions)
    {
    }
    ~WindowFactory() { CloseAll(); }
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    // The window of type W, made on first use with what its constructor
    // asks for ahead of the owner: the database or only its services, each
    // with or without the editor options, or nothing.
    template <class W> W& Get()
    {
        static_assert(std::is_base_of_v<QWidget, W>);
        QWidget*& known = byType_[std::type_index(typeid(W))];
        if (known == nullptr) {
            std::unique_ptr<W> window;
            const Services& services = database_.Services();
            if constexpr (std::is_constructible_v<W, Database&, const EditorOptions&, QWidget*>)
                window = std::make_unique<W>(database_, editorOptions_, owner_);
            else if constexpr (std::is_constructible_v<W, const Services&, const EditorOptions&,
                                                       QWidget*>)
                window = std::make_unique<W>(services, editorOptions_, owner_);
            else if constexpr (std::is_constructible_v<W, Database&, QWidget*>)
                window = std::make_unique<W>(database_, owner_);
            else if constexpr (std::is_constructible_v<W, const Services&, QWidget*>)
                window = std::make_unique<W>(services, owner_);
            else
                window = std::make_unique<W>(owner_);
            known = window.get();
            windows_.push_back(std::move(window));
            if (Created)
                Created(*known);
        }
        return static_cast<W&>(*known);
    }

    // Keeps a window that needs more than the database and the owner to be
    // made, once per type: the window given is dropped when one of its type
    // is kept already.
    template <class W> W& Adopt(std::unique_ptr<W> made)
    {
        static_assert(std::is_base_of_v<QWidget, W>);
        QWidget*& known = byType_[std::type_index(typeid(W))];
        if (known == nullptr) {
            known = made.get();
            windows_.push_back(std::move(made));
            if (Created)
                Created(*known);
        }
        return static_cast<W&>(*known);
    }

    QWidget* Owner() const { return owner_; }
    Database& Data() const { return database_; }
    const EditorOptions& Options() const { return editorOptions_; }

    // Told of every window once it is made (the language in use is applied
    // to it).
    std::function<void(QWidget&)> Created;

    // The windows made so far, oldest first.
    std::vector<QWidget*> All() const
    {
        std::vector<QWidget*> all;
        for (const auto& window : windows_)
            all.push_back(window.get());
        return all;
    }

    // True once a window of type W has been made.
    template <class W> bool Made() const { return byType_.count(std::type_index(typeid(W))) != 0; }

    void CloseAll()
    {
        while (!windows_.empty())
            windows_.pop_back();
        byType_.clear();
    }

  private:
    QWidget* owner_;
    Database& database_;
    const EditorOptions& editorOptions_;
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::map<std::type_index, QWidget*> byType_;
};

} // namespace kestrin

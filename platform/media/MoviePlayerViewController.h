#pragma once
#include "platform/media/MoviePlayback.h"
#include "platform/views/ViewController.h"

#include <functional>
#include <memory>

class Label;
class View;

// Plays a local movie file over the whole window, with a done button that
// dismisses it. A file that cannot be played shows an error instead; done
// still dismisses. Present it modally.
class MoviePlayerViewController : public ViewController {
    Q_OBJECT
public:
    enum class LoadState { Loading, Playable, Failed };
    using PlaybackFactory = std::function<std::unique_ptr<MoviePlayback>()>;

    explicit MoviePlayerViewController(const QString &path, QObject *parent = nullptr);
    ~MoviePlayerViewController() override;

    QString contentPath() const { return m_path; }
    LoadState loadState() const { return m_state; }
    QString errorText() const { return m_error; }
    // Told when the load state leaves Loading.
    void setLoadStateChanged(std::function<void(LoadState state)> handler) { m_stateChanged = std::move(handler); }

    // Replaces the playback of the players made afterwards (tests use a
    // stand-in); an empty function puts Qt's media player back.
    static void setPlaybackFactory(PlaybackFactory factory);

protected:
    void viewDidLoad() override;

private:
    void loaded(const QString &error);

    QString m_path;
    std::unique_ptr<MoviePlayback> m_playback;
    LoadState m_state = LoadState::Loading;
    QString m_error;
    Label *m_errorLabel = nullptr;
    std::function<void(LoadState)> m_stateChanged;
};

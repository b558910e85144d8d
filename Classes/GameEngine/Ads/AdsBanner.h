// Banner handles: one for each banner the game may show, remembering whether the game wants it
// visible, so that a house ad or a click ad can cover the banners for a while and then bring back
// exactly those the game wanted.
#pragma once

#include <string>

/// A banner of some network. show() and hide() with `remember` true change what the game wants;
/// with false they only drive the network (covering and restoring).
class AdsBanner {
public:
    AdsBanner() = default;
    virtual ~AdsBanner() = default;
    AdsBanner(const AdsBanner&) = delete;
    AdsBanner& operator=(const AdsBanner&) = delete;

    /// Makes the network show the banner; with `remember`, the game now wants it visible.
    virtual void show(bool remember);
    /// Makes the network hide the banner; with `remember`, the game no longer wants it visible.
    virtual void hide(bool remember);

    void setVisible(bool visible) { _visible = visible; }
    /// True when the game wants the banner visible (whether or not it is covered right now).
    bool isVisible() const { return _visible; }
    void setName(const std::string& name) { _name = name; }
    std::string getName() const { return _name; }

private:
    bool _visible = false;
    std::string _name = " ";
};

/// A placement of the plugin package's banner network ("Banner", "IABRect"), outside Japan.
class AdsBannerAdmob : public AdsBanner {
public:
    explicit AdsBannerAdmob(const std::string& name);
    /// Caches the placement, then shows it.
    void show(bool remember) override;
    void hide(bool remember) override;
};

/// A banner of the host's Japanese network, numbered by its decimal name ("0", "1"). The host
/// creates it at once, at the given place and size in points.
class AdsBannerAdGeneration : public AdsBanner {
public:
    AdsBannerAdGeneration(const std::string& name, const std::string& adId, float x, float y, float width, float height,
                          float screenWidth, float screenHeight, float frameWidth, float frameHeight, bool flag,
                          const std::string& alignment);
    void show(bool remember) override;
    void hide(bool remember) override;
    /// The decimal number at the start of `name` (leading white space skipped); -1 when none.
    static int stoi(const std::string& name);
};

/// A banner of the host's other banner network, numbered by its decimal name.
class AdsBannerAdstir : public AdsBanner {
public:
    AdsBannerAdstir(const std::string& name, float x, float y, float width, float height, float screenWidth,
                    float screenHeight, float frameWidth, float frameHeight, const std::string& alignment);
    void show(bool remember) override;
    void hide(bool remember) override;
    /// As AdsBannerAdGeneration::stoi.
    static int stoi(const std::string& name);
};

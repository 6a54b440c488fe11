-- The download database: one row per download item and one per installed application.
-- Every statement addresses a download item by (AppID, Version) and an installed application by Indentifier,
-- so both are declared unique and never NULL: an item can never be recorded twice.
CREATE TABLE DownloadInfo (
    AppID        INTEGER NOT NULL,
    AppName      TEXT DEFAULT '',
    Indentifier  TEXT DEFAULT '',
    Version      TEXT NOT NULL DEFAULT '',
    CmpVersion   TEXT DEFAULT '',
    IconUrl      TEXT DEFAULT '',
    UpdateInfo   TEXT DEFAULT '',
    DownloadUrl  TEXT DEFAULT '',
    TotleSize    INTEGER DEFAULT 0,
    AppSize      TEXT DEFAULT '',
    DownloadSize INTEGER DEFAULT 0,
    UpdateState  INTEGER DEFAULT 0,
    UpdateDate   TEXT DEFAULT '',
    IpaSha       TEXT DEFAULT '',
    CategoryID   INTEGER DEFAULT 0,
    IsCDN        INTEGER DEFAULT 0,
    SubCategory  INTEGER DEFAULT 0,
    RankType     INTEGER DEFAULT 0,
    Rank         INTEGER DEFAULT 0,
    UNIQUE (AppID, Version)
);

CREATE TABLE InstalledInfo (
    Indentifier TEXT NOT NULL UNIQUE,
    AppID       INTEGER NOT NULL DEFAULT 0,
    AppName     TEXT DEFAULT '',
    Version     TEXT NOT NULL DEFAULT '',
    CmpVersion  TEXT DEFAULT '',
    UpdateDate  TEXT DEFAULT ''
);

-- Tables of the reporting application: shared settings, logs, the running
-- instance registry, label texts, the report registry, the submission
-- header rows and the archive bookkeeping.

SET NAMES utf8mb4;

-- Key/value settings shared by all workstations ("YA"/"TIDAK" for yes/no).
DROP TABLE IF EXISTS parameter;
CREATE TABLE parameter (
    id         VARCHAR(100) NOT NULL,
    `value`    VARCHAR(500) NULL,
    keterangan VARCHAR(250) NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB;

-- Activity log; the program writes the five columns only.
DROP TABLE IF EXISTS user_log;
CREATE TABLE user_log (
    `user`  VARCHAR(30)  NOT NULL,
    kd_menu VARCHAR(50)  NOT NULL,
    waktu   DATETIME     NOT NULL,
    ket     TEXT         NULL,
    AppVer  VARCHAR(20)  NULL,
    -- Insertion order: the time has whole seconds, and the login counts failures after the last success.
    id      BIGINT       NOT NULL AUTO_INCREMENT,
    PRIMARY KEY (id),
    KEY ix_user_log_user_menu (`user`, kd_menu),
    KEY ix_user_log_waktu (waktu)
) ENGINE=InnoDB;

-- Per-window label texts; a text applies only once an administrator sets
-- loaded to 'Y'.
DROP TABLE IF EXISTS label_form;
CREATE TABLE label_form (
    nama_form  VARCHAR(100) NOT NULL,
    file_label TEXT         NULL,
    `user`     VARCHAR(30)  NULL,
    waktu      DATETIME     NULL,
    loaded     CHAR(1)      NOT NULL DEFAULT 'N',
    PRIMARY KEY (nama_form)
) ENGINE=InnoDB;

-- Running instances per workstation.
DROP TABLE IF EXISTS daftar_dblock;
CREATE TABLE daftar_dblock (
    id            INT          NOT NULL AUTO_INCREMENT,
    key_name      VARCHAR(100) NOT NULL,
    status        CHAR(1)      NOT NULL DEFAULT 'Y',
    user_id       INT          NULL,
    waktu         DATETIME     NOT NULL,
    computer_name VARCHAR(100) NULL,
    computer_ip   VARCHAR(50)  NULL,
    computer_user VARCHAR(100) NULL,
    PRIMARY KEY (id),
    KEY ix_dblock_key (key_name, computer_name, computer_ip, computer_user)
) ENGINE=InnoDB;

-- Statements that failed in the tolerant execution path.
DROP TABLE IF EXISTS vant_logbin;
CREATE TABLE vant_logbin (
    id         BIGINT      NOT NULL AUTO_INCREMENT,
    waktu      DATETIME    NULL,
    source_bin TEXT        NULL,
    AppVer     VARCHAR(20) NULL,
    error_msg  TEXT        NULL,
    PRIMARY KEY (id),
    KEY ix_vant_logbin_waktu (waktu)
) ENGINE=InnoDB;

-- Registry of the weekly report forms, walked in kode_form order.
DROP TABLE IF EXISTS kivu_ref_kode_form;
CREATE TABLE kivu_ref_kode_form (
    id         INT          NOT NULL AUTO_INCREMENT,
    kode_form  CHAR(4)      NOT NULL,
    nama_form  VARCHAR(250) NOT NULL,
    nama_table VARCHAR(250) NOT NULL,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_kode_form (kode_form)
) ENGINE=InnoDB;

-- One header row per bank, report date and form, written by the export.
-- Exporting the same date again hits the key and only sets flag_header;
-- Update Status finds the rows by bank and date.
DROP TABLE IF EXISTS kivu_header;
CREATE TABLE kivu_header (
    flag_header       CHAR(1)     NOT NULL DEFAULT 'H',
    kode_jenis_ljk    VARCHAR(20) NOT NULL,
    sandi_bpr         VARCHAR(20) NOT NULL,
    type_data         CHAR(1)     NOT NULL DEFAULT 'A',
    periode_data      CHAR(8)     NOT NULL COMMENT 'yyyyMMdd',
    kode_form_laporan CHAR(4)     NOT NULL,
    jumlah_data       INT         NOT NULL DEFAULT 0,
    UNIQUE KEY uk_kivu_header (sandi_bpr, periode_data, kode_form_laporan)
) ENGINE=InnoDB;

DROP TABLE IF EXISTS kivu_header_arsip;
CREATE TABLE kivu_header_arsip (
    flag_header       CHAR(1)     NOT NULL DEFAULT 'H',
    kode_jenis_ljk    VARCHAR(20) NOT NULL,
    sandi_bpr         VARCHAR(20) NOT NULL,
    type_data         CHAR(1)     NOT NULL DEFAULT 'A',
    periode_data      CHAR(8)     NOT NULL,
    kode_form_laporan CHAR(4)     NOT NULL,
    jumlah_data       INT         NOT NULL DEFAULT 0,
    kode_arsip        VARCHAR(25) NOT NULL,
    UNIQUE KEY uk_kivu_header_arsip (kode_arsip, sandi_bpr, periode_data, kode_form_laporan)
) ENGINE=InnoDB;

-- One row per archived report date (the "sent" status).  The primary key
-- makes a second Update Status of the same date fail instead of listing the
-- date twice.
DROP TABLE IF EXISTS kivu_backup_log;
CREATE TABLE kivu_backup_log (
    kode_arsip   VARCHAR(25) NOT NULL COMMENT 'report date as ddMMyyyy',
    tgl_awal     DATE        NOT NULL,
    tgl_laporan  DATE        NOT NULL,
    created_by   INT         NULL,
    last_created DATETIME    NULL,
    last_updated DATETIME    NULL DEFAULT NULL ON UPDATE CURRENT_TIMESTAMP,
    PRIMARY KEY (kode_arsip),
    KEY ix_kivu_backup_log_tgl (tgl_laporan)
) ENGINE=InnoDB;

-- The weekly order's steps as they completed, per report date: EXPORT (a
-- complete Export All), IMPORT (an Import All that loaded every registered
-- form), SAVE (Save Point), STATUS (Update Status).  The order of the ids
-- tells whether the restore points were made after the last export and
-- whether they were archived since.
DROP TABLE IF EXISTS kivu_proses_log;
CREATE TABLE kivu_proses_log (
    id           BIGINT      NOT NULL AUTO_INCREMENT,
    tgl_laporan  DATE        NOT NULL,
    proses       VARCHAR(10) NOT NULL,
    created_by   INT         NULL,
    last_created DATETIME    NULL,
    PRIMARY KEY (id),
    KEY ix_kivu_proses_log_tgl (tgl_laporan, id)
) ENGINE=InnoDB;

-- Every change of a report row, one row per changed column (Tambah, Edit, Delete), and one row per form of a
-- run-wide action (fill, import, restore) with the form's row counts before and after. Written in the same
-- transaction as the change; the program never updates or deletes these rows.
DROP TABLE IF EXISTS kivu_riwayat;
CREATE TABLE kivu_riwayat (
    id              BIGINT       NOT NULL AUTO_INCREMENT,
    waktu           DATETIME     NOT NULL,
    `user`          VARCHAR(30)  NOT NULL,
    workstation     VARCHAR(100) NULL,
    tgl_laporan     DATE         NULL COMMENT 'report date of the open period at the change',
    kode_form       CHAR(4)      NOT NULL,
    aksi            VARCHAR(20)  NOT NULL,
    kunci           VARCHAR(500) NULL COMMENT 'key values joined by |',
    kolom           VARCHAR(64)  NULL,
    nilai_lama      TEXT         NULL,
    nilai_baru      TEXT         NULL,
    jumlah_sebelum  BIGINT       NULL,
    jumlah_sesudah  BIGINT       NULL,
    PRIMARY KEY (id),
    KEY ix_kivu_riwayat_form (kode_form, kunci(100), id),
    KEY ix_kivu_riwayat_tgl (tgl_laporan, `user`)
) ENGINE=InnoDB;

-- The week's approval by a second login: who, when, and a digest of the eleven report tables as Export All
-- writes them. id_riwayat is the last history row at the approval: a later change of the week voids it.
DROP TABLE IF EXISTS kivu_persetujuan;
CREATE TABLE kivu_persetujuan (
    tgl_laporan     DATE         NOT NULL,
    disetujui_oleh  VARCHAR(30)  NOT NULL,
    waktu           DATETIME     NOT NULL,
    digest          CHAR(64)     NOT NULL,
    id_riwayat      BIGINT       NOT NULL DEFAULT 0,
    PRIMARY KEY (tgl_laporan)
) ENGINE=InnoDB;

-- The approval of an archived week, recorded by Update Status beside kivu_backup_log.
DROP TABLE IF EXISTS kivu_persetujuan_arsip;
CREATE TABLE kivu_persetujuan_arsip (
    kode_arsip      VARCHAR(25)  NOT NULL,
    disetujui_oleh  VARCHAR(30)  NOT NULL,
    waktu           DATETIME     NOT NULL,
    digest          CHAR(64)     NOT NULL,
    dicatat         DATETIME     NOT NULL,
    PRIMARY KEY (kode_arsip)
) ENGINE=InnoDB;

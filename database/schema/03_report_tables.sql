-- The eleven weekly report tables and their archive twins.
--
-- Column order is the field order of the submission files, so it must not
-- change.  Every table has a unique key on its row key: the program's
-- inserts are upserts that rely on it.  Key columns are NOT NULL because a
-- row is found again (edit, delete) by its key.
--
-- An archive table holds the report table's columns in the same order plus
-- kode_arsip (the report date as ddMMyyyy) as the last column; rows of every
-- archived date live side by side, keyed by kode_arsip and the row key.

SET NAMES utf8mb4;

-- CR006-A: new loans with the largest limit
DROP TABLE IF EXISTS kivu_cr006;
CREATE TABLE kivu_cr006 (
    flag_detail            CHAR(1)      NOT NULL DEFAULT 'D',
    sandi_kantor           VARCHAR(3)   NULL,
    nama_debitur           VARCHAR(150) NULL,
    no_cif                 VARCHAR(20)  NULL,
    no_identitas           VARCHAR(25)  NULL,
    kode_kelompok_kredit   VARCHAR(15)  NULL,
    no_rekening            VARCHAR(25)  NOT NULL,
    jenis_kredit           VARCHAR(2)   NULL,
    tanggal_mulai          DATE         NULL,
    tanggal_jatuh_tempo    DATE         NULL,
    jenis_debitur          VARCHAR(3)   NULL,
    sektor_ekonomi         VARCHAR(6)   NULL,
    kategori_usaha         VARCHAR(1)   NULL,
    suku_bunga_persentase  DOUBLE       NULL,
    suku_bunga_cara_hitung CHAR(2)      NULL,
    plafon_awal            DOUBLE       NULL,
    plafon_efektif         DOUBLE       NULL,
    baki_debet             DOUBLE       NULL,
    jenis_agunan           VARCHAR(3)   NULL,
    nilai_agunan           DOUBLE       NULL,
    UNIQUE KEY uk_kivu_cr006 (no_rekening)
) ENGINE=InnoDB;

-- CR007-A: top-ups with the largest limit
DROP TABLE IF EXISTS kivu_cr007;
CREATE TABLE kivu_cr007 (
    flag_detail             CHAR(1)      NOT NULL DEFAULT 'D',
    sandi_kantor            VARCHAR(3)   NULL,
    nama_debitur            VARCHAR(150) NULL,
    no_cif                  VARCHAR(20)  NULL,
    no_identitas            VARCHAR(25)  NULL,
    kode_kelompok_kredit    VARCHAR(15)  NULL,
    no_rekening             VARCHAR(25)  NOT NULL,
    jenis_debitur           VARCHAR(3)   NULL,
    tanggal_topup           DATE         NULL,
    plafon_sebelum          DOUBLE       NULL,
    plafon_sesudah          DOUBLE       NULL,
    peningkatan_plafon      DOUBLE       NULL,
    baki_debet_sebelum      DOUBLE       NULL,
    baki_debet_sesudah      DOUBLE       NULL,
    peningkatan_baki_debet  DOUBLE       NULL,
    jumlah_rekening_sebelum DOUBLE       NULL,
    jumlah_rekening_sesudah DOUBLE       NULL,
    UNIQUE KEY uk_kivu_cr007 (no_rekening)
) ENGINE=InnoDB;

-- CR008-A: largest decreases of the outstanding balance
DROP TABLE IF EXISTS kivu_cr008;
CREATE TABLE kivu_cr008 (
    flag_detail             CHAR(1)      NOT NULL DEFAULT 'D',
    sandi_kantor            VARCHAR(3)   NULL,
    nama_debitur            VARCHAR(150) NULL,
    no_cif                  VARCHAR(20)  NULL,
    no_identitas            VARCHAR(25)  NULL,
    kode_kelompok_kredit    VARCHAR(15)  NULL,
    no_rekening             VARCHAR(25)  NOT NULL,
    jenis_debitur           VARCHAR(3)   NULL,
    plafon_sebelum          DOUBLE       NULL,
    plafon_sesudah          DOUBLE       NULL,
    peningkatan_plafon      DOUBLE       NULL,
    baki_debet_sebelum      DOUBLE       NULL,
    baki_debet_sesudah      DOUBLE       NULL,
    peningkatan_baki_debet  DOUBLE       NULL,
    jumlah_rekening_sebelum DOUBLE       NULL,
    jumlah_rekening_sesudah DOUBLE       NULL,
    penyebab_penurunan      VARCHAR(1)   NULL,
    UNIQUE KEY uk_kivu_cr008 (no_rekening)
) ENGINE=InnoDB;

-- CR009-A: quality changes by largest outstanding balance
DROP TABLE IF EXISTS kivu_cr009;
CREATE TABLE kivu_cr009 (
    flag_detail                 CHAR(1)      NOT NULL DEFAULT 'D',
    sandi_kantor                VARCHAR(3)   NULL,
    nama_debitur                VARCHAR(150) NULL,
    no_cif                      VARCHAR(20)  NULL,
    no_identitas                VARCHAR(25)  NULL,
    kode_kelompok_kredit        VARCHAR(15)  NULL,
    no_rekening                 VARCHAR(25)  NOT NULL,
    jenis_kredit                VARCHAR(2)   NULL,
    jenis_debitur               VARCHAR(3)   NULL,
    sektor_ekonomi              VARCHAR(6)   NULL,
    kategori_usaha              VARCHAR(1)   NULL,
    suku_bunga_persentase       DOUBLE       NULL,
    suku_bunga_cara_hitung      CHAR(2)      NULL,
    jumlah_rekening             DOUBLE       NULL,
    perubahan_kualitas          VARCHAR(2)   NULL,
    tanggal_perubahan_kualitas  DATE         NULL,
    kualitas_lama               VARCHAR(1)   NULL,
    kualitas_baru               VARCHAR(1)   NULL,
    penyebab_perubahan_kualitas VARCHAR(2)   NULL,
    plafon                      DOUBLE       NULL,
    baki_debet                  DOUBLE       NULL,
    jenis_agunan                VARCHAR(3)   NULL,
    nilai_agunan                DOUBLE       NULL,
    UNIQUE KEY uk_kivu_cr009 (no_rekening)
) ENGINE=InnoDB;

-- LQ003-A: ten customers with the largest funds in
DROP TABLE IF EXISTS kivu_lq003;
CREATE TABLE kivu_lq003 (
    flag_detail  CHAR(1)      NOT NULL DEFAULT 'D',
    no_cif       VARCHAR(20)  NOT NULL,
    nama_nasabah VARCHAR(150) NULL,
    no_identitas VARCHAR(25)  NULL,
    jenis_dpk    VARCHAR(1)   NULL,
    nominal      DOUBLE       NULL,
    UNIQUE KEY uk_kivu_lq003 (no_cif)
) ENGINE=InnoDB;

-- LQ004-A: ten customers with the largest funds out
DROP TABLE IF EXISTS kivu_lq004;
CREATE TABLE kivu_lq004 (
    flag_detail  CHAR(1)      NOT NULL DEFAULT 'D',
    no_cif       VARCHAR(20)  NOT NULL,
    nama_nasabah VARCHAR(150) NULL,
    no_identitas VARCHAR(25)  NULL,
    jenis_dpk    VARCHAR(1)   NULL,
    nominal      DOUBLE       NULL,
    UNIQUE KEY uk_kivu_lq004 (no_cif)
) ENGINE=InnoDB;

-- LQ005-A: weekly cash ratio
DROP TABLE IF EXISTS kivu_lq005;
CREATE TABLE kivu_lq005 (
    flag_detail                       CHAR(1) NOT NULL DEFAULT 'D',
    periode_data                      DATE    NOT NULL,
    kas                               DOUBLE  NULL,
    giro                              DOUBLE  NULL,
    selisih_lebih_antar_bank          DOUBLE  NULL,
    tabungan_pada_bank_lain           DOUBLE  NULL,
    tabungan_bank_umum_lain_pada_bank DOUBLE  NULL,
    tabungan_bpr_lain_pada_bank       DOUBLE  NULL,
    jumlah_alat_likuid                DOUBLE  NULL,
    kewajiban_segera_dibayar          DOUBLE  NULL,
    tabungan                          DOUBLE  NULL,
    deposito                          DOUBLE  NULL,
    jumlah_kewajiban_lancar           DOUBLE  NULL,
    cash_ratio                        DOUBLE  NULL,
    UNIQUE KEY uk_kivu_lq005 (periode_data)
) ENGINE=InnoDB;

-- LQ006-A: loan-to-deposit ratio
DROP TABLE IF EXISTS kivu_lq006;
CREATE TABLE kivu_lq006 (
    flag_detail                             CHAR(1) NOT NULL DEFAULT 'D',
    periode_data                            DATE    NOT NULL,
    kredit_pada_bank_lain_lebih_3bulan      DOUBLE  NULL,
    kredit_pada_pihak_ke3_non_bank          DOUBLE  NULL,
    jumlah_kredit_yang_diberikan            DOUBLE  NULL,
    simpanan_pihak_ke3                      DOUBLE  NULL,
    pinjaman_dari_bank_indonesia            DOUBLE  NULL,
    deposito_dari_bank_lain_lebih_3bulan    DOUBLE  NULL,
    pinjaman_dari_bank_lain_lebih_3bulan    DOUBLE  NULL,
    pinjaman_diterima_non_bank_lebih_3bulan DOUBLE  NULL,
    pinjaman_diperhitungkan_modal           DOUBLE  NULL,
    modal_inti                              DOUBLE  NULL,
    jumlah_komponen_dana                    DOUBLE  NULL,
    ldr                                     DOUBLE  NULL,
    UNIQUE KEY uk_kivu_lq006 (periode_data)
) ENGINE=InnoDB;

-- OP001-A: daily cash mutation per office
DROP TABLE IF EXISTS kivu_op001;
CREATE TABLE kivu_op001 (
    flag_detail  CHAR(1)    NOT NULL DEFAULT 'D',
    sandi_kantor VARCHAR(3) NOT NULL,
    tanggal      DATE       NOT NULL,
    saldo_awal   DOUBLE     NULL,
    debet        DOUBLE     NULL,
    kredit       DOUBLE     NULL,
    saldo_akhir  DOUBLE     NULL,
    UNIQUE KEY uk_kivu_op001 (sandi_kantor, tanggal)
) ENGINE=InnoDB;

-- OP002-A: placements with other banks
DROP TABLE IF EXISTS kivu_op002;
CREATE TABLE kivu_op002 (
    flag_detail      CHAR(1)     NOT NULL DEFAULT 'D',
    no_cif           VARCHAR(20) NULL,
    sandi_bank       VARCHAR(6)  NULL,
    lokasi_bank      VARCHAR(4)  NULL,
    no_rekening_bank VARCHAR(25) NOT NULL,
    jenis_penempatan VARCHAR(2)  NULL,
    saldo_awal       DOUBLE      NULL,
    debet            DOUBLE      NULL,
    kredit           DOUBLE      NULL,
    saldo_akhir      DOUBLE      NULL,
    UNIQUE KEY uk_kivu_op002 (no_rekening_bank)
) ENGINE=InnoDB;

-- OP003-A: stock of blank passbooks and deposit certificates
DROP TABLE IF EXISTS kivu_op003;
CREATE TABLE kivu_op003 (
    flag_detail       CHAR(1)    NOT NULL DEFAULT 'D',
    sandi_kantor      VARCHAR(3) NOT NULL,
    jenis_buku        VARCHAR(1) NOT NULL,
    tanggal           DATE       NOT NULL,
    jumlah_stok_awal  DOUBLE     NULL,
    tambahan_stok     DOUBLE     NULL,
    jumlah_digunakan  DOUBLE     NULL,
    jumlah_rusak      DOUBLE     NULL,
    jumlah_hilang     DOUBLE     NULL,
    jumlah_stok_akhir DOUBLE     NULL,
    UNIQUE KEY uk_kivu_op003 (sandi_kantor, jenis_buku, tanggal)
) ENGINE=InnoDB;

-- Archive twins: copy the report table's definition so the column lists
-- can never drift apart, then add kode_arsip last and key by it.
DROP TABLE IF EXISTS kivu_cr006_arsip;
CREATE TABLE kivu_cr006_arsip LIKE kivu_cr006;
ALTER TABLE kivu_cr006_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_cr006,
    ADD UNIQUE KEY uk_kivu_cr006_arsip (kode_arsip, no_rekening);

DROP TABLE IF EXISTS kivu_cr007_arsip;
CREATE TABLE kivu_cr007_arsip LIKE kivu_cr007;
ALTER TABLE kivu_cr007_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_cr007,
    ADD UNIQUE KEY uk_kivu_cr007_arsip (kode_arsip, no_rekening);

DROP TABLE IF EXISTS kivu_cr008_arsip;
CREATE TABLE kivu_cr008_arsip LIKE kivu_cr008;
ALTER TABLE kivu_cr008_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_cr008,
    ADD UNIQUE KEY uk_kivu_cr008_arsip (kode_arsip, no_rekening);

DROP TABLE IF EXISTS kivu_cr009_arsip;
CREATE TABLE kivu_cr009_arsip LIKE kivu_cr009;
ALTER TABLE kivu_cr009_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_cr009,
    ADD UNIQUE KEY uk_kivu_cr009_arsip (kode_arsip, no_rekening);

DROP TABLE IF EXISTS kivu_lq003_arsip;
CREATE TABLE kivu_lq003_arsip LIKE kivu_lq003;
ALTER TABLE kivu_lq003_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_lq003,
    ADD UNIQUE KEY uk_kivu_lq003_arsip (kode_arsip, no_cif);

DROP TABLE IF EXISTS kivu_lq004_arsip;
CREATE TABLE kivu_lq004_arsip LIKE kivu_lq004;
ALTER TABLE kivu_lq004_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_lq004,
    ADD UNIQUE KEY uk_kivu_lq004_arsip (kode_arsip, no_cif);

DROP TABLE IF EXISTS kivu_lq005_arsip;
CREATE TABLE kivu_lq005_arsip LIKE kivu_lq005;
ALTER TABLE kivu_lq005_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_lq005,
    ADD UNIQUE KEY uk_kivu_lq005_arsip (kode_arsip, periode_data);

DROP TABLE IF EXISTS kivu_lq006_arsip;
CREATE TABLE kivu_lq006_arsip LIKE kivu_lq006;
ALTER TABLE kivu_lq006_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_lq006,
    ADD UNIQUE KEY uk_kivu_lq006_arsip (kode_arsip, periode_data);

DROP TABLE IF EXISTS kivu_op001_arsip;
CREATE TABLE kivu_op001_arsip LIKE kivu_op001;
ALTER TABLE kivu_op001_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_op001,
    ADD UNIQUE KEY uk_kivu_op001_arsip (kode_arsip, sandi_kantor, tanggal);

DROP TABLE IF EXISTS kivu_op002_arsip;
CREATE TABLE kivu_op002_arsip LIKE kivu_op002;
ALTER TABLE kivu_op002_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_op002,
    ADD UNIQUE KEY uk_kivu_op002_arsip (kode_arsip, no_rekening_bank);

DROP TABLE IF EXISTS kivu_op003_arsip;
CREATE TABLE kivu_op003_arsip LIKE kivu_op003;
ALTER TABLE kivu_op003_arsip
    ADD COLUMN kode_arsip VARCHAR(25) NOT NULL,
    DROP INDEX uk_kivu_op003,
    ADD UNIQUE KEY uk_kivu_op003_arsip (kode_arsip, sandi_kantor, jenis_buku, tanggal);

-- Reference code lists of the regulator used by the report forms, and the
-- registry of the eleven weekly forms.
--
-- Every list has the same shape: id (display order), sandi (the code as the
-- report tables store it), a description column named after the list, and
-- selectable (1 = may be used; 0 = a group heading shown in the lookup but
-- refused by the code check).  The lists below are a working subset for the
-- demo bank; a production installation loads the regulator's full lists.

SET NAMES utf8mb4;

DROP TABLE IF EXISTS kivu_ref_kantor;
CREATE TABLE kivu_ref_kantor (
    id         INT          NOT NULL,
    sandi      VARCHAR(3)   NOT NULL,
    keterangan VARCHAR(250) NOT NULL,
    selectable TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_kantor (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_kantor (id, sandi, keterangan, selectable) VALUES
(1, '001', 'Kantor Pusat Klaten', 1),
(2, '002', 'Kantor Cabang Delanggu', 1),
(3, '003', 'Kantor Cabang Prambanan', 1),
(4, '004', 'Kantor Cabang Wedi', 1);

DROP TABLE IF EXISTS kivu_ref_jenis_kredit;
CREATE TABLE kivu_ref_jenis_kredit (
    id           INT          NOT NULL,
    sandi        VARCHAR(2)   NOT NULL,
    jenis_kredit VARCHAR(250) NOT NULL,
    selectable   TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_jenis_kredit (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_jenis_kredit (id, sandi, jenis_kredit, selectable) VALUES
(1, '10', 'Kredit Modal Kerja', 1),
(2, '20', 'Kredit Investasi', 1),
(3, '30', 'Kredit Konsumsi', 0),
(4, '31', 'Kredit Konsumsi - Pemilikan Rumah Tinggal', 1),
(5, '32', 'Kredit Konsumsi - Kendaraan Bermotor', 1),
(6, '33', 'Kredit Konsumsi - Multiguna', 1),
(7, '39', 'Kredit Konsumsi - Lainnya', 1),
(8, '40', 'Kredit kepada Bank Lain', 1);

DROP TABLE IF EXISTS kivu_ref_jenis_debitur;
CREATE TABLE kivu_ref_jenis_debitur (
    id            INT          NOT NULL,
    sandi         VARCHAR(3)   NOT NULL,
    jenis_debitur VARCHAR(250) NOT NULL,
    selectable    TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_jenis_debitur (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_jenis_debitur (id, sandi, jenis_debitur, selectable) VALUES
(1, '100', 'Perorangan', 0),
(2, '110', 'Perorangan - Pegawai/Karyawan', 1),
(3, '120', 'Perorangan - Wiraswasta/Pengusaha', 1),
(4, '130', 'Perorangan - Petani, Peternak dan Nelayan', 1),
(5, '140', 'Perorangan - Lainnya (Pensiunan, Ibu Rumah Tangga)', 1),
(6, '200', 'Badan Usaha', 0),
(7, '210', 'Koperasi', 1),
(8, '220', 'Perseroan Terbatas', 1),
(9, '230', 'Persekutuan Komanditer (CV), Firma dan Usaha Dagang', 1),
(10, '240', 'Badan Usaha Lainnya', 1),
(11, '300', 'Lembaga Keuangan', 0),
(12, '310', 'Bank Umum', 1),
(13, '320', 'Bank Perekonomian Rakyat', 1),
(14, '330', 'Lembaga Keuangan Bukan Bank', 1),
(15, '900', 'Lainnya', 1);

DROP TABLE IF EXISTS kivu_ref_sektor_ekonomi;
CREATE TABLE kivu_ref_sektor_ekonomi (
    id             INT          NOT NULL,
    sandi          VARCHAR(6)   NOT NULL,
    sektor_ekonomi VARCHAR(250) NOT NULL,
    selectable     TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_sektor_ekonomi (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_sektor_ekonomi (id, sandi, sektor_ekonomi, selectable) VALUES
(1, '010000', 'Pertanian, Perburuan dan Kehutanan', 0),
(2, '011110', 'Pertanian Padi', 1),
(3, '011190', 'Pertanian Palawija Lainnya', 1),
(4, '011300', 'Pertanian Sayuran dan Hortikultura', 1),
(5, '014100', 'Peternakan Sapi dan Kerbau', 1),
(6, '014600', 'Peternakan Unggas', 1),
(7, '030000', 'Perikanan', 0),
(8, '032200', 'Budidaya Ikan Air Tawar', 1),
(9, '100000', 'Industri Pengolahan', 0),
(10, '107900', 'Industri Makanan Lainnya', 1),
(11, '131200', 'Industri Pertenunan (Lurik)', 1),
(12, '162900', 'Industri Kerajinan Kayu dan Bambu', 1),
(13, '239300', 'Industri Gerabah dan Keramik', 1),
(14, '410000', 'Konstruksi', 0),
(15, '410100', 'Konstruksi Gedung Tempat Tinggal', 1),
(16, '470000', 'Perdagangan Besar dan Eceran', 0),
(17, '471100', 'Perdagangan Eceran Kelontong', 1),
(18, '472100', 'Perdagangan Eceran Hasil Pertanian', 1),
(19, '477100', 'Perdagangan Eceran Pakaian dan Tekstil', 1),
(20, '490000', 'Transportasi dan Pergudangan', 0),
(21, '493100', 'Angkutan Darat Penumpang', 1),
(22, '550000', 'Penyediaan Akomodasi dan Makan Minum', 0),
(23, '561000', 'Restoran dan Warung Makan', 1),
(24, '640000', 'Jasa Keuangan', 0),
(25, '641900', 'Perantara Moneter Lainnya (Perbankan)', 1),
(26, '000000', 'Bukan Lapangan Usaha (Rumah Tangga)', 0),
(27, '001100', 'Rumah Tangga untuk Pemilikan Rumah Tinggal', 1),
(28, '003100', 'Rumah Tangga untuk Pemilikan Kendaraan Roda Dua', 1),
(29, '003200', 'Rumah Tangga untuk Pemilikan Kendaraan Roda Empat', 1),
(30, '009000', 'Rumah Tangga untuk Keperluan Multiguna', 1);

DROP TABLE IF EXISTS kivu_ref_kategori_usaha;
CREATE TABLE kivu_ref_kategori_usaha (
    id             INT          NOT NULL,
    sandi          VARCHAR(1)   NOT NULL,
    kategori_usaha VARCHAR(250) NOT NULL,
    selectable     TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_kategori_usaha (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_kategori_usaha (id, sandi, kategori_usaha, selectable) VALUES
(1, '1', 'Usaha Mikro', 1),
(2, '2', 'Usaha Kecil', 1),
(3, '3', 'Usaha Menengah', 1),
(4, '4', 'Usaha Besar', 1),
(5, '9', 'Bukan Usaha (Konsumtif)', 1);

DROP TABLE IF EXISTS kivu_ref_perhitungan_bunga;
CREATE TABLE kivu_ref_perhitungan_bunga (
    id                INT          NOT NULL,
    sandi             VARCHAR(2)   NOT NULL,
    perhitungan_bunga VARCHAR(250) NOT NULL,
    selectable        TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_perhitungan_bunga (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_perhitungan_bunga (id, sandi, perhitungan_bunga, selectable) VALUES
(1, '01', 'Flat', 1),
(2, '02', 'Efektif (Sliding Rate)', 1),
(3, '03', 'Anuitas', 1),
(4, '04', 'Mengambang (Floating Rate)', 1),
(5, '09', 'Lainnya', 1);

DROP TABLE IF EXISTS kivu_ref_jenis_agunan;
CREATE TABLE kivu_ref_jenis_agunan (
    id           INT          NOT NULL,
    sandi        VARCHAR(3)   NOT NULL,
    jenis_agunan VARCHAR(250) NOT NULL,
    selectable   TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_jenis_agunan (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_jenis_agunan (id, sandi, jenis_agunan, selectable) VALUES
(1, '100', 'Agunan Tunai', 0),
(2, '110', 'Tabungan', 1),
(3, '120', 'Deposito Berjangka', 1),
(4, '200', 'Tanah dan Bangunan', 0),
(5, '210', 'Tanah dan Bangunan Bersertifikat Hak Milik', 1),
(6, '220', 'Tanah Bersertifikat Hak Milik', 1),
(7, '230', 'Tanah dan Bangunan Bersertifikat Hak Guna Bangunan', 1),
(8, '300', 'Kendaraan Bermotor', 0),
(9, '310', 'Kendaraan Bermotor Roda Dua (BPKB)', 1),
(10, '320', 'Kendaraan Bermotor Roda Empat (BPKB)', 1),
(11, '400', 'Agunan Lainnya', 0),
(12, '410', 'Mesin dan Peralatan', 1),
(13, '420', 'Persediaan Barang Dagangan', 1),
(14, '430', 'Emas dan Perhiasan', 1),
(15, '490', 'Agunan Lainnya', 1),
(16, '999', 'Tanpa Agunan', 1);

DROP TABLE IF EXISTS kivu_ref_penyebab_penurunan_baki_debet;
CREATE TABLE kivu_ref_penyebab_penurunan_baki_debet (
    id                         INT          NOT NULL,
    sandi                      VARCHAR(1)   NOT NULL,
    sebab_penurunan_baki_debet VARCHAR(250) NOT NULL,
    selectable                 TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_penyebab_penurunan (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_penyebab_penurunan_baki_debet (id, sandi, sebab_penurunan_baki_debet, selectable) VALUES
(1, '1', 'Pembayaran Angsuran Sesuai Jadwal', 1),
(2, '2', 'Pelunasan Kredit', 1),
(3, '3', 'Penjualan atau Pengambilalihan Agunan', 1),
(4, '4', 'Hapus Buku', 1),
(5, '5', 'Pengalihan Kredit ke Bank Lain (Take Over)', 1),
(6, '6', 'Restrukturisasi Kredit', 1),
(7, '9', 'Lainnya', 1);

DROP TABLE IF EXISTS kivu_ref_kualitas;
CREATE TABLE kivu_ref_kualitas (
    id         INT          NOT NULL,
    sandi      VARCHAR(1)   NOT NULL,
    kualitas   VARCHAR(250) NOT NULL,
    selectable TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_kualitas (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_kualitas (id, sandi, kualitas, selectable) VALUES
(1, '1', 'Lancar', 1),
(2, '2', 'Dalam Perhatian Khusus', 1),
(3, '3', 'Kurang Lancar', 1),
(4, '4', 'Diragukan', 1),
(5, '5', 'Macet', 1);

DROP TABLE IF EXISTS kivu_ref_perubahan_kualitas;
CREATE TABLE kivu_ref_perubahan_kualitas (
    id                 INT          NOT NULL,
    sandi              VARCHAR(2)   NOT NULL,
    perubahan_kualitas VARCHAR(250) NOT NULL,
    selectable         TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_perubahan_kualitas (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_perubahan_kualitas (id, sandi, perubahan_kualitas, selectable) VALUES
(1, '01', 'Penurunan Kualitas (Memburuk)', 1),
(2, '02', 'Peningkatan Kualitas (Membaik)', 1);

DROP TABLE IF EXISTS kivu_ref_penyebab_perubahan_kualitas;
CREATE TABLE kivu_ref_penyebab_perubahan_kualitas (
    id                       INT          NOT NULL,
    sandi                    VARCHAR(2)   NOT NULL,
    sebab_perubahan_kualitas VARCHAR(250) NOT NULL,
    selectable               TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_penyebab_perubahan (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_penyebab_perubahan_kualitas (id, sandi, sebab_perubahan_kualitas, selectable) VALUES
(1, '01', 'Tunggakan Pokok dan/atau Bunga Bertambah', 1),
(2, '02', 'Pembayaran Tunggakan Pokok dan/atau Bunga', 1),
(3, '03', 'Restrukturisasi Kredit', 1),
(4, '04', 'Penilaian Prospek Usaha Debitur', 1),
(5, '05', 'Penilaian Kinerja Keuangan Debitur', 1),
(6, '06', 'Penilaian Kemampuan Membayar', 1),
(7, '99', 'Lainnya', 1);

DROP TABLE IF EXISTS kivu_ref_jenis_dpk;
CREATE TABLE kivu_ref_jenis_dpk (
    id         INT          NOT NULL,
    sandi      VARCHAR(1)   NOT NULL,
    jenis_dpk  VARCHAR(250) NOT NULL,
    selectable TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_jenis_dpk (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_jenis_dpk (id, sandi, jenis_dpk, selectable) VALUES
(1, 'A', 'Dana Pihak Ketiga', 0),
(2, '1', 'Tabungan', 1),
(3, '2', 'Deposito Berjangka', 1),
(4, 'B', 'Simpanan dari Bank Lain', 0),
(5, '3', 'Tabungan dari Bank Lain', 1),
(6, '4', 'Deposito dari Bank Lain', 1);

DROP TABLE IF EXISTS kivu_ref_jenis_buku;
CREATE TABLE kivu_ref_jenis_buku (
    id         INT          NOT NULL,
    sandi      VARCHAR(1)   NOT NULL,
    jenis_buku VARCHAR(250) NOT NULL,
    selectable TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_jenis_buku (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_jenis_buku (id, sandi, jenis_buku, selectable) VALUES
(1, '1', 'Buku Tabungan', 1),
(2, '2', 'Bilyet Deposito', 1);

DROP TABLE IF EXISTS kivu_ref_sandi_bank;
CREATE TABLE kivu_ref_sandi_bank (
    id         INT          NOT NULL,
    sandi      VARCHAR(6)   NOT NULL,
    nama_ljk   VARCHAR(250) NOT NULL,
    selectable TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_sandi_bank (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_sandi_bank (id, sandi, nama_ljk, selectable) VALUES
(1, 'BU', 'Bank Umum', 0),
(2, '002000', 'PT Bank Rakyat Indonesia (Persero) Tbk', 1),
(3, '008000', 'PT Bank Mandiri (Persero) Tbk', 1),
(4, '009000', 'PT Bank Negara Indonesia (Persero) Tbk', 1),
(5, '014000', 'PT Bank Central Asia Tbk', 1),
(6, '022000', 'PT Bank CIMB Niaga Tbk', 1),
(7, '112000', 'PT Bank Pembangunan Daerah Daerah Istimewa Yogyakarta', 1),
(8, '113000', 'PT Bank Pembangunan Daerah Jawa Tengah', 1),
(9, '200000', 'PT Bank Tabungan Negara (Persero) Tbk', 1),
(10, '451000', 'PT Bank Syariah Indonesia Tbk', 1),
(11, 'BPR', 'Bank Perekonomian Rakyat', 0),
(12, '600412', 'PT BPR Mitra Tani Sejahtera', 1),
(13, '600538', 'PT BPR Dana Raharja Mulia', 1),
(14, '600655', 'PT BPR Sentosa Karya Abadi', 1),
(15, '600790', 'PT BPR Lumbung Rejeki Boyolali', 1);

DROP TABLE IF EXISTS kivu_ref_jenis_penempatan;
CREATE TABLE kivu_ref_jenis_penempatan (
    id               INT          NOT NULL,
    sandi            VARCHAR(2)   NOT NULL,
    jenis_penempatan VARCHAR(250) NOT NULL,
    selectable       TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_jenis_penempatan (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_jenis_penempatan (id, sandi, jenis_penempatan, selectable) VALUES
(1, '10', 'Giro', 1),
(2, '20', 'Tabungan', 1),
(3, '30', 'Deposito Berjangka', 1),
(4, '40', 'Sertifikat Deposito', 1),
(5, '90', 'Penempatan Lainnya', 1);

DROP TABLE IF EXISTS kivu_ref_kab_kota;
CREATE TABLE kivu_ref_kab_kota (
    id         INT          NOT NULL,
    sandi      VARCHAR(4)   NOT NULL,
    kab_kota   VARCHAR(250) NOT NULL,
    selectable TINYINT      NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_kivu_ref_kab_kota (sandi)
) ENGINE=InnoDB;

INSERT INTO kivu_ref_kab_kota (id, sandi, kab_kota, selectable) VALUES
(1, '0300', 'Provinsi DKI Jakarta', 0),
(2, '0391', 'Kota Jakarta Pusat', 1),
(3, '0392', 'Kota Jakarta Selatan', 1),
(4, '0500', 'Provinsi Daerah Istimewa Yogyakarta', 0),
(5, '0501', 'Kab. Bantul', 1),
(6, '0502', 'Kab. Sleman', 1),
(7, '0503', 'Kab. Gunungkidul', 1),
(8, '0504', 'Kab. Kulon Progo', 1),
(9, '0591', 'Kota Yogyakarta', 1),
(10, '0900', 'Provinsi Jawa Tengah', 0),
(11, '0910', 'Kab. Boyolali', 1),
(12, '0911', 'Kab. Klaten', 1),
(13, '0912', 'Kab. Sukoharjo', 1),
(14, '0913', 'Kab. Wonogiri', 1),
(15, '0914', 'Kab. Karanganyar', 1),
(16, '0915', 'Kab. Sragen', 1),
(17, '0920', 'Kab. Magelang', 1),
(18, '0991', 'Kota Semarang', 1),
(19, '0992', 'Kota Surakarta', 1),
(20, '0993', 'Kota Magelang', 1),
(21, '0994', 'Kota Salatiga', 1);

-- Registry rows: kode_form orders the console's run-wide actions and names
-- the submission files.
DELETE FROM kivu_ref_kode_form;
INSERT INTO kivu_ref_kode_form (id, kode_form, nama_form, nama_table) VALUES
(1, '0000', 'Form CR006-A - Debitur Baru Plafon Terbesar', 'kivu_cr006'),
(2, '0001', 'Form CR007-A - Debitur Top-Up Plafon Terbesar', 'kivu_cr007'),
(3, '0002', 'Form CR008-A - Debitur Penurunan Baki Debet Terbesar', 'kivu_cr008'),
(4, '0003', 'Form CR009-A - Debitur Perubahan Kualitas Berdasarkan Baki Debet Terbesar', 'kivu_cr009'),
(5, '0011', 'Form OP001-A - Pemantauan Mutasi Kas Harian', 'kivu_op001'),
(6, '0012', 'Form OP002-A - Pemantauan Penempatan pada Bank Lain', 'kivu_op002'),
(7, '0100', 'Form OP003-A - Pengelolaan Buku Tabungan dan Bilyet Deposito', 'kivu_op003'),
(8, '0800', 'Form LQ003-A - 10 Nasabah dengan Dana Masuk Terbesar', 'kivu_lq003'),
(9, '0900', 'Form LQ004-A - 10 Nasabah dengan Dana Keluar Terbesar', 'kivu_lq004'),
(10, '0901', 'Form LQ005-A - Pemantauan Cash Ratio Mingguan', 'kivu_lq005'),
(11, '1000', 'Form LQ006-A - Pemantauan Loan to Deposit Ratio (LDR)', 'kivu_lq006');

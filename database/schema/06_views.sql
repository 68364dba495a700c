-- Import views of the weekly report forms.
--
-- The importing connection sets @pv_tgl_awal and @pv_tgl_akhir (first and
-- last day of the report period; @pv_tgl for the daily cash view) and then
-- selects every column.  The views reach the variables through the fn_pv_*
-- functions (a view may not name a user variable).  Column names and order
-- are what the forms map from; amounts come out as DOUBLE, counts as BIGINT.
-- Balances "before" are taken at the end of the day before the period,
-- balances "after" at the end of its last day.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- CR006-A: loans disbursed in the period, largest limit first.
-- jml_rek_lain counts the debtor's other loans open at the end of the period.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_cr006;
CREATE SQL SECURITY INVOKER VIEW view_imp_cr006 AS
SELECT
    CAST(COALESCE(f.sandi_kantor, o.sandi_cabang) AS CHAR(3))           AS sandi_kantor,
    CAST(n.NAMA_NASABAH AS CHAR(100))                                    AS nama_debitur,
    CAST(k.nasabah_id AS CHAR(20))                                       AS no_cif,
    CAST(COALESCE(n.no_id, '') AS CHAR(30))                              AS no_identitas,
    CAST(COALESCE(k.kode_kelompok, '') AS CHAR(4))                       AS kode_kelompok,
    CAST(k.no_rekening AS CHAR(25))                                      AS no_rekening,
    CAST(f.jenis AS CHAR(2))                                             AS jenis_kredit,
    COALESCE(f.jangka_waktu_mulai, k.tgl_realisasi)                      AS tgl_mulai,
    COALESCE(f.jangka_waktu_jatuh_tempo, k.tgl_jatuh_tempo)              AS tgl_jatuh_tempo,
    CAST(f.jenis_debitur AS CHAR(3))                                     AS jenis_debitur,
    CAST(f.sektor_ekonomi AS CHAR(6))                                    AS sektor_ekonomi,
    CAST(f.kategori_usaha AS CHAR(1))                                    AS kategori_usaha,
    CAST(COALESCE(f.suku_bunga_persentase, k.suku_bunga) AS DOUBLE)      AS suku_bunga_persentase,
    CAST(f.suku_bunga_cara_hitung AS CHAR(2))                            AS suku_bunga_cara_hitung,
    CAST(COALESCE(f.plafon_awal, fn_plafond(k.no_rekening, k.tgl_realisasi)) AS DOUBLE) AS plafon_awal,
    CAST(fn_plafond(k.no_rekening, p.tgl_akhir) AS DOUBLE)               AS plafon_efektif,
    CAST(fn_baki_debet(k.no_rekening, p.tgl_akhir) AS DOUBLE)            AS baki_debet,
    CAST(COALESCE((SELECT a.jenis_agunan
                     FROM kredit_agunan a
                    WHERE a.no_rekening = k.no_rekening
                    ORDER BY a.nilai_agunan DESC, a.id
                    LIMIT 1), '999') AS CHAR(3))                         AS jenis_agunan,
    CAST(COALESCE((SELECT SUM(a.nilai_agunan)
                     FROM kredit_agunan a
                    WHERE a.no_rekening = k.no_rekening), 0) AS DOUBLE)  AS nilai_agunan,
    (SELECT COUNT(*)
       FROM kredit k2
      WHERE k2.nasabah_id = k.nasabah_id
        AND k2.no_rekening <> k.no_rekening
        AND k2.tgl_realisasi <= p.tgl_akhir
        AND (k2.tgl_lunas IS NULL OR k2.tgl_lunas > p.tgl_akhir))       AS jml_rek_lain
FROM (SELECT fn_pv_tgl_awal() AS tgl_awal, fn_pv_tgl_akhir() AS tgl_akhir) p
JOIN kredit k ON k.tgl_realisasi BETWEEN p.tgl_awal AND p.tgl_akhir
JOIN nasabah n ON n.NASABAH_ID = k.nasabah_id
LEFT JOIN zotra_f0600_kredit f ON f.no_rekening = k.no_rekening
LEFT JOIN app_kode_kantor o ON o.kode_kantor = k.kode_kantor
ORDER BY plafon_efektif DESC, no_rekening;

-- ---------------------------------------------------------------------------
-- CR007-A: loans whose limit was raised in the period, largest new limit
-- first.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_cr007;
CREATE SQL SECURITY INVOKER VIEW view_imp_cr007 AS
SELECT
    q.sandi_kantor,
    q.nama_debitur,
    q.no_cif,
    q.no_identitas,
    q.kode_kelompok,
    q.no_rekening,
    q.jenis_debitur,
    q.tgl_topup,
    CAST(q.plafon_sebelum AS DOUBLE)                          AS plafon_sebelum,
    CAST(q.plafon_sesudah AS DOUBLE)                          AS plafon_sesudah,
    CAST(q.plafon_sesudah - q.plafon_sebelum AS DOUBLE)       AS peningkatan_plafon,
    CAST(q.baki_debet_sebelum AS DOUBLE)                      AS baki_debet_sebelum,
    CAST(q.baki_debet_sesudah AS DOUBLE)                      AS baki_debet_sesudah,
    CAST(q.baki_debet_sesudah - q.baki_debet_sebelum AS DOUBLE) AS peningkatan_baki_debet,
    q.jml_rek_sebelum,
    q.jml_rek_sesudah
FROM (
    SELECT
        CAST(COALESCE(f.sandi_kantor, o.sandi_cabang) AS CHAR(3))         AS sandi_kantor,
        CAST(n.NAMA_NASABAH AS CHAR(100))                                  AS nama_debitur,
        CAST(k.nasabah_id AS CHAR(20))                                     AS no_cif,
        CAST(COALESCE(n.no_id, '') AS CHAR(30))                            AS no_identitas,
        CAST(COALESCE(k.kode_kelompok, '') AS CHAR(4))                     AS kode_kelompok,
        CAST(k.no_rekening AS CHAR(25))                                    AS no_rekening,
        CAST(f.jenis_debitur AS CHAR(3))                                   AS jenis_debitur,
        t.tgl_topup                                                        AS tgl_topup,
        fn_plafond(k.no_rekening, p.tgl_awal - INTERVAL 1 DAY)             AS plafon_sebelum,
        fn_plafond(k.no_rekening, p.tgl_akhir)                             AS plafon_sesudah,
        fn_baki_debet(k.no_rekening, p.tgl_awal - INTERVAL 1 DAY)          AS baki_debet_sebelum,
        fn_baki_debet(k.no_rekening, p.tgl_akhir)                          AS baki_debet_sesudah,
        fn_jml_rek_aktif(k.nasabah_id, p.tgl_awal - INTERVAL 1 DAY)        AS jml_rek_sebelum,
        fn_jml_rek_aktif(k.nasabah_id, p.tgl_akhir)                        AS jml_rek_sesudah
    FROM (SELECT fn_pv_tgl_awal() AS tgl_awal, fn_pv_tgl_akhir() AS tgl_akhir) p
    CROSS JOIN (SELECT h.no_rekening, MAX(h.tgl_perubahan) AS tgl_topup
            FROM kredit_plafond_hist h
           WHERE h.jenis_perubahan = 'S'
             AND h.tgl_perubahan BETWEEN fn_pv_tgl_awal() AND fn_pv_tgl_akhir()
           GROUP BY h.no_rekening) t
    JOIN kredit k ON k.no_rekening = t.no_rekening
    JOIN nasabah n ON n.NASABAH_ID = k.nasabah_id
    LEFT JOIN zotra_f0600_kredit f ON f.no_rekening = k.no_rekening
    LEFT JOIN app_kode_kantor o ON o.kode_kantor = k.kode_kantor
) q
WHERE q.plafon_sesudah > q.plafon_sebelum
ORDER BY q.plafon_sesudah DESC, q.no_rekening;

-- ---------------------------------------------------------------------------
-- CR008-A: loans whose outstanding balance fell in the period, largest fall
-- first.  The cause follows the strongest principal movement of the period:
-- write-off, collateral take-over, early repayment, else instalments.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_cr008;
CREATE SQL SECURITY INVOKER VIEW view_imp_cr008 AS
SELECT
    q.sandi_kantor,
    q.nama_debitur,
    q.no_cif,
    q.no_identitas,
    q.kode_kelompok,
    q.no_rekening,
    q.jenis_debitur,
    CAST(q.plafon_sebelum AS DOUBLE)                     AS plafon_sebelum,
    CAST(q.plafon_sesudah AS DOUBLE)                     AS plafon_sesudah,
    CAST(q.plafon_sesudah - q.plafon_sebelum AS DOUBLE)  AS peningkatan_plafon,
    CAST(q.baki_debet_sebelum AS DOUBLE)                 AS baki_debet_sebelum,
    CAST(q.baki_debet_sebelum - q.turun AS DOUBLE)       AS baki_debet_sesudah,
    CAST(q.turun AS DOUBLE)                              AS penurunan_baki_debet,
    q.jml_rek_sebelum,
    q.jml_rek_sesudah,
    q.penyebab_penurunan
FROM (
    SELECT
        CAST(COALESCE(f.sandi_kantor, o.sandi_cabang) AS CHAR(3))   AS sandi_kantor,
        CAST(n.NAMA_NASABAH AS CHAR(100))                            AS nama_debitur,
        CAST(k.nasabah_id AS CHAR(20))                               AS no_cif,
        CAST(COALESCE(n.no_id, '') AS CHAR(30))                      AS no_identitas,
        CAST(COALESCE(k.kode_kelompok, '') AS CHAR(4))               AS kode_kelompok,
        CAST(k.no_rekening AS CHAR(25))                              AS no_rekening,
        CAST(f.jenis_debitur AS CHAR(3))                             AS jenis_debitur,
        fn_plafond(k.no_rekening, p.tgl_awal - INTERVAL 1 DAY)       AS plafon_sebelum,
        fn_plafond(k.no_rekening, p.tgl_akhir)                       AS plafon_sesudah,
        fn_baki_debet(k.no_rekening, p.tgl_awal - INTERVAL 1 DAY)    AS baki_debet_sebelum,
        m.turun                                                      AS turun,
        fn_jml_rek_aktif(k.nasabah_id, p.tgl_awal - INTERVAL 1 DAY)  AS jml_rek_sebelum,
        fn_jml_rek_aktif(k.nasabah_id, p.tgl_akhir)                  AS jml_rek_sesudah,
        CAST(CASE WHEN m.ada_hbk = 1 THEN '4'
                  WHEN m.ada_ayd = 1 THEN '3'
                  WHEN m.ada_pln = 1 THEN '2'
                  ELSE '1' END AS CHAR(1))                           AS penyebab_penurunan
    FROM (SELECT fn_pv_tgl_awal() AS tgl_awal, fn_pv_tgl_akhir() AS tgl_akhir) p
    CROSS JOIN (SELECT t.no_rekening,
                 SUM(t.pokok_kredit - t.pokok_debet) AS turun,
                 MAX(CASE WHEN t.kode_trans = 'HBK' THEN 1 ELSE 0 END) AS ada_hbk,
                 MAX(CASE WHEN t.kode_trans = 'AYD' THEN 1 ELSE 0 END) AS ada_ayd,
                 MAX(CASE WHEN t.kode_trans = 'PLN' THEN 1 ELSE 0 END) AS ada_pln
            FROM kredit_transaksi t
           WHERE t.tgl_trans BETWEEN fn_pv_tgl_awal() AND fn_pv_tgl_akhir()
           GROUP BY t.no_rekening
          HAVING SUM(t.pokok_kredit - t.pokok_debet) > 0) m
    JOIN kredit k ON k.no_rekening = m.no_rekening
    JOIN nasabah n ON n.NASABAH_ID = k.nasabah_id
    LEFT JOIN zotra_f0600_kredit f ON f.no_rekening = k.no_rekening
    LEFT JOIN app_kode_kantor o ON o.kode_kantor = k.kode_kantor
) q
ORDER BY q.turun DESC, q.no_rekening;

-- ---------------------------------------------------------------------------
-- CR009-A: loans whose collectibility at the end of the period differs from
-- the day before it, largest outstanding balance first.  The date and cause
-- are those of the last change inside the period.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_cr009;
CREATE SQL SECURITY INVOKER VIEW view_imp_cr009 AS
SELECT
    q.sandi_kantor,
    q.nama_debitur,
    q.no_cif,
    q.no_identitas,
    q.kode_kelompok,
    q.no_rekening,
    q.jenis_kredit,
    q.jenis_debitur,
    q.sektor_ekonomi,
    q.kategori_usaha,
    q.suku_bunga_persentase,
    q.suku_bunga_cara_hitung,
    q.jml_rek,
    CAST(CASE WHEN q.kolek_baru > q.kolek_lama THEN '01' ELSE '02' END AS CHAR(2)) AS perubahan_kualitas,
    q.tgl_perubahan_kualitas,
    CAST(q.kolek_lama AS DOUBLE)  AS kualitas_lama,
    CAST(q.kolek_baru AS DOUBLE)  AS kualitas_baru,
    q.sebab_perubahan_kualitas,
    CAST(q.jumlah_plafon AS DOUBLE) AS jumlah_plafon,
    CAST(q.baki_debet AS DOUBLE)    AS baki_debet,
    CAST(q.nilai_agunan AS DOUBLE)  AS nilai_agunan,
    q.jenis_agunan
FROM (
    SELECT
        CAST(COALESCE(f.sandi_kantor, o.sandi_cabang) AS CHAR(3))      AS sandi_kantor,
        CAST(n.NAMA_NASABAH AS CHAR(100))                               AS nama_debitur,
        CAST(k.nasabah_id AS CHAR(20))                                  AS no_cif,
        CAST(COALESCE(n.no_id, '') AS CHAR(30))                         AS no_identitas,
        CAST(COALESCE(k.kode_kelompok, '') AS CHAR(4))                  AS kode_kelompok,
        CAST(k.no_rekening AS CHAR(25))                                 AS no_rekening,
        CAST(f.jenis AS CHAR(2))                                        AS jenis_kredit,
        CAST(f.jenis_debitur AS CHAR(3))                                AS jenis_debitur,
        CAST(f.sektor_ekonomi AS CHAR(6))                               AS sektor_ekonomi,
        CAST(f.kategori_usaha AS CHAR(1))                               AS kategori_usaha,
        CAST(COALESCE(f.suku_bunga_persentase, k.suku_bunga) AS DOUBLE) AS suku_bunga_persentase,
        CAST(f.suku_bunga_cara_hitung AS CHAR(2))                       AS suku_bunga_cara_hitung,
        fn_jml_rek_aktif(k.nasabah_id, p.tgl_akhir)                     AS jml_rek,
        c.tgl_ubah                                                      AS tgl_perubahan_kualitas,
        fn_kolek(k.no_rekening, p.tgl_awal - INTERVAL 1 DAY)            AS kolek_lama,
        fn_kolek(k.no_rekening, p.tgl_akhir)                            AS kolek_baru,
        CAST((SELECT h.sebab_perubahan
                FROM kredit_kolek_hist h
               WHERE h.no_rekening = k.no_rekening
                 AND h.tgl_perubahan <= p.tgl_akhir
               ORDER BY h.tgl_perubahan DESC, h.id DESC
               LIMIT 1) AS CHAR(2))                                     AS sebab_perubahan_kualitas,
        fn_plafond(k.no_rekening, p.tgl_akhir)                          AS jumlah_plafon,
        fn_baki_debet(k.no_rekening, p.tgl_akhir)                       AS baki_debet,
        COALESCE((SELECT SUM(a.nilai_agunan)
                    FROM kredit_agunan a
                   WHERE a.no_rekening = k.no_rekening), 0)             AS nilai_agunan,
        CAST(COALESCE((SELECT a.jenis_agunan
                         FROM kredit_agunan a
                        WHERE a.no_rekening = k.no_rekening
                        ORDER BY a.nilai_agunan DESC, a.id
                        LIMIT 1), '999') AS CHAR(3))                    AS jenis_agunan
    FROM (SELECT fn_pv_tgl_awal() AS tgl_awal, fn_pv_tgl_akhir() AS tgl_akhir) p
    CROSS JOIN (SELECT h.no_rekening, MAX(h.tgl_perubahan) AS tgl_ubah
            FROM kredit_kolek_hist h
           WHERE h.tgl_perubahan BETWEEN fn_pv_tgl_awal() AND fn_pv_tgl_akhir()
           GROUP BY h.no_rekening) c
    JOIN kredit k ON k.no_rekening = c.no_rekening
    JOIN nasabah n ON n.NASABAH_ID = k.nasabah_id
    LEFT JOIN zotra_f0600_kredit f ON f.no_rekening = k.no_rekening
    LEFT JOIN app_kode_kantor o ON o.kode_kantor = k.kode_kantor
) q
WHERE q.kolek_baru <> q.kolek_lama
ORDER BY q.baki_debet DESC, q.no_rekening;

-- ---------------------------------------------------------------------------
-- LQ003-A / LQ004-A: the ten customers with the largest own funds moving in
-- (out of) their savings and time deposits in the period.  Interest, fees,
-- loan bookings and moves between a customer's own accounts do not count
-- (kode_transaksi.dana_nasabah = 0).  jenis_dpk is the kind of funds that
-- carried most of the customer's amount.  The joins are written in the
-- order the date index wants (transactions of the period first); left to
-- itself the optimizer walks every account's history instead.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_lq003;
CREATE SQL SECURITY INVOKER VIEW view_imp_lq003 AS
SELECT
    CAST(n.NASABAH_ID AS CHAR(20))            AS nasabah_id,
    CAST(n.NAMA_NASABAH AS CHAR(100))         AS nama_nasabah,
    CAST(COALESCE(n.no_id, '') AS CHAR(30))   AS no_identitas,
    CAST(RIGHT(d.jenis_terbesar, 1) AS CHAR(1)) AS jenis_dpk,
    CAST(d.nominal AS DOUBLE)                 AS nominal
FROM (
    SELECT y.nasabah_id,
           SUM(y.nominal) AS nominal,
           MAX(CONCAT(LPAD(CAST(CAST(y.nominal * 100 AS DECIMAL(22,0)) AS CHAR), 22, '0'), y.jenis_dpk)) AS jenis_terbesar
      FROM (
            SELECT x.nasabah_id, x.jenis_dpk, SUM(x.nominal) AS nominal
              FROM (
                    SELECT r.nasabah_id, tp.jenis_dpk, t.mutasi_kredit AS nominal
                      FROM tabungan_transaksi t
                      STRAIGHT_JOIN kode_transaksi kt ON kt.modul = 'TAB' AND kt.kode_trans = t.kode_trans
                      STRAIGHT_JOIN tabungan r ON r.no_rekening = t.no_rekening
                      STRAIGHT_JOIN tabungan_produk tp ON tp.kode_produk = r.kode_produk
                     WHERE t.tgl_trans BETWEEN fn_pv_tgl_awal() AND fn_pv_tgl_akhir()
                       AND kt.dana_nasabah = 1
                       AND t.mutasi_kredit > 0
                    UNION ALL
                    SELECT r.nasabah_id, dp.jenis_dpk, t.setoran AS nominal
                      FROM deposito_transaksi t
                      STRAIGHT_JOIN kode_transaksi kt ON kt.modul = 'DEP' AND kt.kode_trans = t.kode_trans
                      STRAIGHT_JOIN deposito r ON r.no_rekening = t.no_rekening
                      STRAIGHT_JOIN deposito_produk dp ON dp.kode_produk = r.kode_produk
                     WHERE t.tgl_trans BETWEEN fn_pv_tgl_awal() AND fn_pv_tgl_akhir()
                       AND kt.dana_nasabah = 1
                       AND t.setoran > 0
                   ) x
             GROUP BY x.nasabah_id, x.jenis_dpk
           ) y
     GROUP BY y.nasabah_id
) d
JOIN nasabah n ON n.NASABAH_ID = d.nasabah_id
ORDER BY d.nominal DESC, n.NASABAH_ID
LIMIT 10;

DROP VIEW IF EXISTS view_imp_lq004;
CREATE SQL SECURITY INVOKER VIEW view_imp_lq004 AS
SELECT
    CAST(n.NASABAH_ID AS CHAR(20))            AS nasabah_id,
    CAST(n.NAMA_NASABAH AS CHAR(100))         AS nama_nasabah,
    CAST(COALESCE(n.no_id, '') AS CHAR(30))   AS no_identitas,
    CAST(RIGHT(d.jenis_terbesar, 1) AS CHAR(1)) AS jenis_dpk,
    CAST(d.nominal AS DOUBLE)                 AS nominal
FROM (
    SELECT y.nasabah_id,
           SUM(y.nominal) AS nominal,
           MAX(CONCAT(LPAD(CAST(CAST(y.nominal * 100 AS DECIMAL(22,0)) AS CHAR), 22, '0'), y.jenis_dpk)) AS jenis_terbesar
      FROM (
            SELECT x.nasabah_id, x.jenis_dpk, SUM(x.nominal) AS nominal
              FROM (
                    SELECT r.nasabah_id, tp.jenis_dpk, t.mutasi_debet AS nominal
                      FROM tabungan_transaksi t
                      STRAIGHT_JOIN kode_transaksi kt ON kt.modul = 'TAB' AND kt.kode_trans = t.kode_trans
                      STRAIGHT_JOIN tabungan r ON r.no_rekening = t.no_rekening
                      STRAIGHT_JOIN tabungan_produk tp ON tp.kode_produk = r.kode_produk
                     WHERE t.tgl_trans BETWEEN fn_pv_tgl_awal() AND fn_pv_tgl_akhir()
                       AND kt.dana_nasabah = 1
                       AND t.mutasi_debet > 0
                    UNION ALL
                    SELECT r.nasabah_id, dp.jenis_dpk, t.pencairan AS nominal
                      FROM deposito_transaksi t
                      STRAIGHT_JOIN kode_transaksi kt ON kt.modul = 'DEP' AND kt.kode_trans = t.kode_trans
                      STRAIGHT_JOIN deposito r ON r.no_rekening = t.no_rekening
                      STRAIGHT_JOIN deposito_produk dp ON dp.kode_produk = r.kode_produk
                     WHERE t.tgl_trans BETWEEN fn_pv_tgl_awal() AND fn_pv_tgl_akhir()
                       AND kt.dana_nasabah = 1
                       AND t.pencairan > 0
                   ) x
             GROUP BY x.nasabah_id, x.jenis_dpk
           ) y
     GROUP BY y.nasabah_id
) d
JOIN nasabah n ON n.NASABAH_ID = d.nasabah_id
ORDER BY d.nominal DESC, n.NASABAH_ID
LIMIT 10;

-- ---------------------------------------------------------------------------
-- LQ005-A: cash ratio at the report date from the consolidated ledger.
-- The excess of inter-bank savings follows the entry dialog's rule (the
-- strictly largest of the three savings figures less the other two, else 0)
-- so that opening an imported row in the dialog does not change it.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_lq005;
CREATE SQL SECURITY INVOKER VIEW view_imp_lq005 AS
SELECT
    'D'                                       AS flag_detail,
    v.periode_data                            AS periode_data,
    CAST(v.kas AS DOUBLE)                     AS kas,
    CAST(v.giro AS DOUBLE)                    AS giro,
    CAST(v.selisih AS DOUBLE)                 AS selisih_lebih_antar_bank,
    CAST(v.tab_p AS DOUBLE)                   AS tabungan_pada_bank_lain,
    CAST(v.tab_u AS DOUBLE)                   AS tabungan_bank_umum_lain_pada_bank,
    CAST(v.tab_b AS DOUBLE)                   AS tabungan_bpr_lain_pada_bank,
    CAST(v.kas + v.giro + v.selisih AS DOUBLE) AS jumlah_alat_likuid,
    CAST(v.kwj AS DOUBLE)                     AS kewajiban_segera_dibayar,
    CAST(v.tab AS DOUBLE)                     AS tabungan,
    CAST(v.dep AS DOUBLE)                     AS deposito,
    CAST(v.kwj + v.tab + v.dep AS DOUBLE)     AS jumlah_kewajiban_lancar,
    CASE WHEN v.kwj + v.tab + v.dep <> 0
         THEN CAST(v.kas + v.giro + v.selisih AS DOUBLE) / CAST(v.kwj + v.tab + v.dep AS DOUBLE) * 100
         ELSE CAST(0 AS DOUBLE) END           AS cash_ratio
FROM (
    SELECT w.periode_data, w.kas, w.giro, w.tab_p, w.tab_u, w.tab_b, w.kwj, w.tab, w.dep,
           CASE WHEN w.tab_u > w.tab_p AND w.tab_u > w.tab_b THEN w.tab_u - w.tab_p - w.tab_b
                WHEN w.tab_b > w.tab_p AND w.tab_b > w.tab_u THEN w.tab_b - w.tab_u - w.tab_p
                WHEN w.tab_p > w.tab_u AND w.tab_p > w.tab_b THEN w.tab_p - w.tab_u - w.tab_b
                ELSE 0 END AS selisih
      FROM (
            SELECT p.tgl_akhir                                AS periode_data,
                   fn_saldo_pos('KAS', p.tgl_akhir)            AS kas,
                   fn_saldo_pos('GIRO_BANK_LAIN', p.tgl_akhir) AS giro,
                   fn_saldo_pos('TAB_BANK_LAIN', p.tgl_akhir)  AS tab_p,
                   fn_saldo_pos('TAB_BU_LAIN', p.tgl_akhir)    AS tab_u,
                   fn_saldo_pos('TAB_BPR_LAIN', p.tgl_akhir)   AS tab_b,
                   fn_saldo_pos('KWJ_SEGERA', p.tgl_akhir)     AS kwj,
                   fn_saldo_pos('TABUNGAN', p.tgl_akhir)       AS tab,
                   fn_saldo_pos('DEPOSITO', p.tgl_akhir)       AS dep
              FROM (SELECT fn_pv_tgl_akhir() AS tgl_akhir) p
             WHERE p.tgl_akhir IS NOT NULL
           ) w
) v;

-- ---------------------------------------------------------------------------
-- LQ006-A: loan-to-deposit ratio at the report date (reads @pv_tgl_akhir).
-- Loans come from the loan book of the latest closing on or before that day
-- (loans to banks count when their term exceeds three months), funding from
-- the consolidated ledger.  The form's own import may use this view or read
-- kredit_nominatif directly.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_lq006;
CREATE SQL SECURITY INVOKER VIEW view_imp_lq006 AS
SELECT
    'D'                                      AS flag_detail,
    v.periode_data                           AS periode_data,
    CAST(v.krd_bank AS DOUBLE)               AS kredit_pada_bank_lain_lebih_3bulan,
    CAST(v.krd_non_bank AS DOUBLE)           AS kredit_pada_pihak_ke3_non_bank,
    CAST(v.krd_bank + v.krd_non_bank AS DOUBLE) AS jumlah_kredit_yang_diberikan,
    CAST(v.dpk AS DOUBLE)                    AS simpanan_pihak_ke3,
    CAST(v.pinj_bi AS DOUBLE)                AS pinjaman_dari_bank_indonesia,
    CAST(v.dep_bank AS DOUBLE)               AS deposito_dari_bank_lain_lebih_3bulan,
    CAST(v.pinj_bank AS DOUBLE)              AS pinjaman_dari_bank_lain_lebih_3bulan,
    CAST(v.pinj_non_bank AS DOUBLE)          AS pinjaman_diterima_non_bank_lebih_3bulan,
    CAST(v.pinj_modal AS DOUBLE)             AS pinjaman_diperhitungkan_modal,
    CAST(v.modal AS DOUBLE)                  AS modal_inti,
    CAST(v.dana AS DOUBLE)                   AS jumlah_komponen_dana,
    CASE WHEN v.dana <> 0
         THEN CAST(v.krd_bank + v.krd_non_bank AS DOUBLE) / CAST(v.dana AS DOUBLE) * 100
         ELSE CAST(0 AS DOUBLE) END          AS ldr
FROM (
    SELECT w.*,
           w.dpk + w.pinj_bi + w.dep_bank + w.pinj_bank + w.pinj_non_bank + w.pinj_modal + w.modal AS dana
      FROM (
            SELECT p.tgl_akhir AS periode_data,
                   (SELECT COALESCE(SUM(kn.baki_debet), 0)
                      FROM kredit_nominatif kn
                     WHERE kn.tgl_laporan = (SELECT MAX(x.tgl_laporan) FROM kredit_nominatif x
                                              WHERE x.tgl_laporan <= p.tgl_akhir)
                       AND kn.golongan_pihak = 'B'
                       AND kn.jangka_waktu > 3)                     AS krd_bank,
                   (SELECT COALESCE(SUM(kn.baki_debet), 0)
                      FROM kredit_nominatif kn
                     WHERE kn.tgl_laporan = (SELECT MAX(x.tgl_laporan) FROM kredit_nominatif x
                                              WHERE x.tgl_laporan <= p.tgl_akhir)
                       AND kn.golongan_pihak = 'N')                 AS krd_non_bank,
                   fn_saldo_pos('TABUNGAN', p.tgl_akhir)
                     + fn_saldo_pos('DEPOSITO', p.tgl_akhir)        AS dpk,
                   fn_saldo_pos('PINJ_BI', p.tgl_akhir)             AS pinj_bi,
                   fn_saldo_pos('DEP_BANK_LAIN', p.tgl_akhir)       AS dep_bank,
                   fn_saldo_pos('PINJ_BANK_LAIN', p.tgl_akhir)      AS pinj_bank,
                   fn_saldo_pos('PINJ_NON_BANK', p.tgl_akhir)       AS pinj_non_bank,
                   fn_saldo_pos('PINJ_MODAL', p.tgl_akhir)          AS pinj_modal,
                   fn_saldo_pos('MODAL_INTI', p.tgl_akhir)          AS modal
              FROM (SELECT fn_pv_tgl_akhir() AS tgl_akhir) p
             WHERE p.tgl_akhir IS NOT NULL
           ) w
) v;

-- ---------------------------------------------------------------------------
-- OP001-A: cash of one day (@pv_tgl) per office code.  A day without an
-- end-of-day run (Sunday, holiday) carries the last balance with no
-- movement, so every day of the period gets its rows.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_op001;
CREATE SQL SECURITY INVOKER VIEW view_imp_op001 AS
SELECT
    CAST(o.sandi_cabang AS CHAR(3))                                                AS sandi_kantor,
    p.tgl                                                                          AS tanggal,
    CAST(SUM(CASE WHEN s.tanggal = p.tgl THEN s.saldo_awal ELSE s.saldo_akhir END) AS DOUBLE) AS saldo_awal,
    CAST(SUM(CASE WHEN s.tanggal = p.tgl THEN s.mutasi_debet ELSE 0 END) AS DOUBLE)  AS debet,
    CAST(SUM(CASE WHEN s.tanggal = p.tgl THEN s.mutasi_kredit ELSE 0 END) AS DOUBLE) AS kredit,
    CAST(SUM(s.saldo_akhir) AS DOUBLE)                                             AS saldo_akhir
FROM (SELECT fn_pv_tgl() AS tgl) p
CROSS JOIN app_kode_kantor o
JOIN perkiraan pk ON pk.pos_kivu = 'KAS'
JOIN saldo_perkiraan_harian s
  ON s.kode_kantor = o.kode_kantor
 AND s.kode_perk = pk.kode_perk
 AND s.tanggal = (SELECT MAX(s2.tanggal)
                    FROM saldo_perkiraan_harian s2
                   WHERE s2.kode_kantor = o.kode_kantor
                     AND s2.kode_perk = pk.kode_perk
                     AND s2.tanggal <= p.tgl)
GROUP BY o.sandi_cabang, p.tgl
ORDER BY sandi_kantor;

-- ---------------------------------------------------------------------------
-- OP002-A: every placement with another bank open during the period, with
-- its balance the day before, its movements and its closing balance.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_op002;
CREATE SQL SECURITY INVOKER VIEW view_imp_op002 AS
SELECT
    CAST(b.nasabah_id AS CHAR(20))         AS no_cif,
    CAST(b.sandi_bank AS CHAR(6))          AS sandi_bank,
    CAST(b.lokasi_bank AS CHAR(4))         AS lokasi_bank,
    CAST(b.no_rekening_bank AS CHAR(25))   AS no_rekening_bank,
    CAST(b.jenis_penempatan AS CHAR(2))    AS jenis_penempatan,
    CAST(COALESCE(m.saldo_awal, 0) AS DOUBLE) AS saldo_awal,
    CAST(COALESCE(m.debet, 0) AS DOUBLE)      AS debet,
    CAST(COALESCE(m.kredit, 0) AS DOUBLE)     AS kredit,
    CAST(COALESCE(m.saldo_awal, 0) + COALESCE(m.debet, 0) - COALESCE(m.kredit, 0) AS DOUBLE) AS saldo_akhir
FROM (SELECT fn_pv_tgl_awal() AS tgl_awal, fn_pv_tgl_akhir() AS tgl_akhir) p
JOIN penempatan_bank b
  ON b.tgl_buka <= p.tgl_akhir
 AND (b.tgl_tutup IS NULL OR b.tgl_tutup >= p.tgl_awal)
LEFT JOIN (SELECT t.no_rekening_bank,
                  SUM(CASE WHEN t.tanggal < fn_pv_tgl_awal() THEN t.debet - t.kredit ELSE 0 END) AS saldo_awal,
                  SUM(CASE WHEN t.tanggal >= fn_pv_tgl_awal() THEN t.debet ELSE 0 END)           AS debet,
                  SUM(CASE WHEN t.tanggal >= fn_pv_tgl_awal() THEN t.kredit ELSE 0 END)          AS kredit
             FROM penempatan_bank_transaksi t
            WHERE t.tanggal <= fn_pv_tgl_akhir()
            GROUP BY t.no_rekening_bank) m
  ON m.no_rekening_bank = b.no_rekening_bank
ORDER BY b.kode_kantor, b.no_rekening_bank;

-- ---------------------------------------------------------------------------
-- OP003-A: stock of blank passbooks and certificates per office code and
-- kind at the report date (reads @pv_tgl_akhir), with the movements of the
-- seven days ending that day.  The form's own import may use this view or
-- read stok_buku_mutasi directly.
-- ---------------------------------------------------------------------------
DROP VIEW IF EXISTS view_imp_op003;
CREATE SQL SECURITY INVOKER VIEW view_imp_op003 AS
SELECT
    CAST(o.sandi_cabang AS CHAR(3))  AS sandi_kantor,
    CAST(m.jenis_buku AS CHAR(1))    AS jenis_buku,
    p.tgl_akhir                      AS tanggal,
    CAST(SUM(CASE WHEN m.tanggal < p.tgl_mulai
                  THEN CASE WHEN m.jenis_mutasi = 'T' THEN m.jumlah ELSE -m.jumlah END
                  ELSE 0 END) AS DOUBLE)                                                         AS jumlah_stok_awal,
    CAST(SUM(CASE WHEN m.tanggal >= p.tgl_mulai AND m.jenis_mutasi = 'T' THEN m.jumlah ELSE 0 END) AS DOUBLE) AS tambahan_stok,
    CAST(SUM(CASE WHEN m.tanggal >= p.tgl_mulai AND m.jenis_mutasi = 'P' THEN m.jumlah ELSE 0 END) AS DOUBLE) AS jumlah_digunakan,
    CAST(SUM(CASE WHEN m.tanggal >= p.tgl_mulai AND m.jenis_mutasi = 'R' THEN m.jumlah ELSE 0 END) AS DOUBLE) AS jumlah_rusak,
    CAST(SUM(CASE WHEN m.tanggal >= p.tgl_mulai AND m.jenis_mutasi = 'H' THEN m.jumlah ELSE 0 END) AS DOUBLE) AS jumlah_hilang,
    CAST(SUM(CASE WHEN m.jenis_mutasi = 'T' THEN m.jumlah ELSE -m.jumlah END) AS DOUBLE)          AS jumlah_stok_akhir
FROM (SELECT fn_pv_tgl_akhir() AS tgl_akhir, fn_pv_tgl_akhir() - INTERVAL 6 DAY AS tgl_mulai) p
JOIN stok_buku_mutasi m ON m.tanggal <= p.tgl_akhir
JOIN app_kode_kantor o ON o.kode_kantor = m.kode_kantor
GROUP BY o.sandi_cabang, m.jenis_buku, p.tgl_akhir
ORDER BY sandi_kantor, jenis_buku;
